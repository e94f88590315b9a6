// Whole-file text reads and atomic writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cornered {

// Reads the whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// Replaces the file with the text: writes a temporary file beside it, flushes it to disk
// and renames it over the target, so readers see the old or the new content, never a mix.
// On failure the target is untouched, the temporary file removed, and `error` (when given)
// says what went wrong.
bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text,
                             std::string* error = nullptr);

}  // namespace cornered
