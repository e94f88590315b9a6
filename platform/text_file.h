// Whole-file text reads and atomic writes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cornered {

// The most a file the game or its tools read may hold: far above the largest they have (a
// path map of about 6 MB, a music clip of 3.4 MB, a player's analytics of years), far below
// what would exhaust a phone's memory. A longer file, or a device that never ends (a pipe,
// /dev/zero), is refused after that many bytes instead of being read until memory runs out.
constexpr size_t MAX_READ_FILE_BYTES = size_t{64} << 20;
// What ReadTextFile says of such a file.
constexpr std::string_view FILE_TOO_LARGE = "is larger than 64 MiB, the most the game reads from one file";

// Reads the whole file, or nothing when it cannot be opened or read or holds more than
// MAX_READ_FILE_BYTES; `problem` (when given) then says which, as a message continues after
// the file's name: "cannot be read (missing or not readable)" or FILE_TOO_LARGE.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* problem = nullptr);

// Replaces the file with the text: writes a temporary file beside it (named
// "<file>.tmp-" and six letters or digits), flushes it to disk and renames it over the
// target, so readers see the old or the new content, never a mix. On failure the target
// is untouched, the temporary file removed, and `error` (when given) says what went wrong.
// A process killed mid-write leaves its temporary file behind.
bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

// Removes the temporary files that killed writes of this file left beside it. Only call
// it when no other process may be writing the same file. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& file);

}  // namespace cornered
