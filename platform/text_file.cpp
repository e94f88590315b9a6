#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace cornered {
namespace {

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

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error != nullptr) *error = message;
        return false;
    };
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(SystemError("cannot create a temporary file beside " + file.string()));
    // mkstemp creates the file private to the user; settings and maps are ordinary files.
    ::fchmod(fd, 0644);
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const std::string writeError = written ? "" : SystemError("cannot write " + temporary);
    if (::close(fd) != 0 && written) {
        ::unlink(temporary.c_str());
        return fail(SystemError("cannot close " + temporary));
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return fail(writeError);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string renameError = SystemError("cannot replace " + file.string());
        ::unlink(temporary.c_str());
        return fail(renameError);
    }
    // Make the rename itself durable.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace cornered
