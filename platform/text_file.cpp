#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace cornered {
namespace {

constexpr std::string_view TEMPORARY_INFIX = ".tmp-";
constexpr std::string_view TEMPORARY_PLACEHOLDER = "XXXXXX";

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// What mkstemp makes of the placeholder: six letters or digits.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + TEMPORARY_PLACEHOLDER.size() || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    for (const char c : name.substr(prefix.size())) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* problem) {
    auto fail = [&](std::string_view what) -> std::optional<std::string> {
        if (problem != nullptr) *problem = what;
        return std::nullopt;
    };
    constexpr std::string_view UNREADABLE = "cannot be read (missing or not readable)";
    // Plain reads, so that every failure (a folder in the file's place, an I/O error
    // half-way) is seen rather than read as a short text.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(UNREADABLE);
    // Room for a regular file's whole size and one byte more, so that one read takes it all
    // and the next sees its end without growing the text (growing a text of megabytes
    // copies it); the chunks only serve files whose size is not known or that grow.
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    const auto expected = regular ? static_cast<uintmax_t>(status.st_size) : 0;
    if (expected > MAX_READ_FILE_BYTES) {
        ::close(fd);
        return fail(FILE_TOO_LARGE);
    }
    constexpr size_t CHUNK = 64 * 1024;
    std::string content(static_cast<size_t>(expected) + 1, '\0');
    size_t size = 0;
    bool failed = false;
    // One byte past the limit tells a file at the limit from a longer one.
    while (size <= MAX_READ_FILE_BYTES) {
        if (size == content.size()) content.resize(std::min(size + CHUNK, MAX_READ_FILE_BYTES + 1));
        const ssize_t n = ::read(fd, content.data() + size, content.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed) return fail(UNREADABLE);
    if (size > MAX_READ_FILE_BYTES) return fail(FILE_TOO_LARGE);
    content.resize(size);
    return content;
}

bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error != nullptr) *error = message;
        return false;
    };
    std::string temporary = file.string();
    temporary.append(TEMPORARY_INFIX).append(TEMPORARY_PLACEHOLDER);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(SystemError("cannot create a temporary file beside " + file.string()));
    // mkstemp creates the file private to the user; settings and maps are ordinary files.
    ::fchmod(fd, 0644);
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const std::string writeError = written ? "" : SystemError("cannot write " + temporary);
    const bool closed = ::close(fd) == 0;
    // The message is taken before unlink() can change errno.
    const std::string closeError = closed ? "" : SystemError("cannot close " + temporary);
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return fail(written ? closeError : writeError);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string renameError = SystemError("cannot replace " + file.string());
        ::unlink(temporary.c_str());
        return fail(renameError);
    }
    // Make the rename itself durable.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string prefix = file.filename().string() + std::string(TEMPORARY_INFIX);
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsTemporaryName(entry->path().filename().string(), prefix)) continue;
        std::error_code ignored;
        if (std::filesystem::remove(entry->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace cornered
