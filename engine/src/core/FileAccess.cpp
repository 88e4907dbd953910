/*
 * Reads and writes whole files with a size limit and error texts, and checks that a path stays
 * inside a folder. readTextFile builds on readRegularFile, and replaceWholeFile on writeWholeFile.
 * The error texts are mostly phrases without the file name, for the caller to put after it.
 */
#include "engine/core/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string sizeText(std::size_t bytes) {
    // Only exact multiples are shortened, so the limit is never rounded: 2097152 gives "2 MB",
    // 1500000 gives "1500000 bytes".
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // The system call would stop at an embedded NUL and open a different, shorter name.
    if (path.empty() || path.find('\0') != std::string::npos) return error = "is not a file name", false;
    // Non-blocking, so that opening a FIFO with no writer returns at once; it is refused just below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error =
            errno == ENOENT ? "cannot be opened" : std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Examines the open descriptor, not the path, so the checks apply to the very file that is
    // read.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = std::string("cannot be examined: ") + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        error = "is a folder, not a file", ok = false;
    } else if (!S_ISREG(st.st_mode)) {
        error = "is not a regular file", ok = false;
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error = "is larger than " + sizeText(maxBytes), ok = false;
    }
    if (ok) {
        out.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any data came; it is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("cannot be read: ") + std::strerror(errno), ok = false;
                break;
            }
            if (n == 0) break;
            // The file may grow while it is read.
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
                error = "is larger than " + sizeText(maxBytes), ok = false;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // A failed read leaves no partial content behind.
    if (!ok) out.clear();
    return ok;
}

bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error) {
    if (!readRegularFile(path, maxBytes, out, error)) return false;
    if (std::size_t nul = out.find('\0'); nul != std::string::npos) {
        // The position counts from 0.
        error = "holds a NUL byte at byte " + std::to_string(nul) + " (not a text file?)";
        out.clear();
        return false;
    }
    return true;
}

bool writeWholeFile(const std::string& path, const void* data, std::size_t size, std::string& error) {
    if (path.empty() || path.find('\0') != std::string::npos) return error = "is not a file name", false;
    // An existing file is emptied here, so its old content is lost even if a later step fails.
    // replaceWholeFile exists for callers that must keep it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return error = std::string("cannot be written: ") + std::strerror(errno), false;
    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("could not be written in full: ") + std::strerror(n < 0 ? errno : ENOSPC);
            ok = false;
            break;
        }
        // One write may take only part of the data; the loop goes on with the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    struct stat st {};
    // Must be asked before the close. Only a regular file is removed after a failure, so a device
    // or pipe given as the path is left in place.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The system may report a failed write only at close. The close comes first in the condition
    // so that it runs in any case, and an earlier error text is kept.
    if (::close(fd) != 0 && ok) {
        error = std::string("could not be written in full: ") + std::strerror(errno);
        ok = false;
    }
    if (!ok && regular) ::unlink(path.c_str());
    return ok;
}

bool pathInsideFolder(const std::string& folder, const std::string& relative, std::string& resolved,
                      std::string& error) {
    if (relative.empty() || relative.find('\0') != std::string::npos)
        return error = "is not a file name", false;
    fs::path rel(relative);
    // Joining an absolute path to base would discard base altogether.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return error = "must be a path inside the content folder", false;
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(folder.empty() ? "." : folder), ec);
    if (ec) return error = "cannot be looked up: " + ec.message(), false;
    // Resolves links and ".." in the part that exists and accepts a missing remainder, so a file
    // yet to be created can be checked.
    fs::path full = fs::weakly_canonical(base / rel, ec);
    if (ec) return error = "cannot be looked up: " + ec.message(), false;
    // Compare whole path parts, so "/content2" is not taken as inside "/content".
    auto b = base.begin(), f = full.begin();
    // Every part of base must open full: with base "/content", "/content/a" passes. The end of
    // full is tested before f is read.
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *f != *b)
            return error = "must be a path inside the content folder (it leads out of it)", false;
    resolved = full.string();
    return true;
}

// Returns an empty string on success and the error text otherwise. The data goes to a neighbouring
// file first, so path keeps its old content until the rename puts the finished file in its place.
std::string replaceWholeFile(const std::string& path, const void* data, std::size_t size) {
    const std::string tmp = path + ".tmp";
    std::string why;
    if (!writeWholeFile(tmp, data, size, why)) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return "cannot write \"" + tmp + "\": " + why;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return ec ? "cannot rename \"" + tmp + "\": " + ec.message() : std::string();
}

}  // namespace engine
