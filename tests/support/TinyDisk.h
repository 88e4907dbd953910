// A full disk for tests: runs a piece of a test in a child process inside a private mount namespace, with a
// small tmpfs mounted on a folder, so filling it touches nothing outside. Where the machine allows no
// namespace (no privilege, no user namespaces) the caller is told why and skips.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace tiny_disk {

inline bool writeProcFile(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// In the child: a namespace of our own, then the tmpfs. Empty on success, else why not.
inline std::string enterPrivateMount(const std::string& dir, size_t bytes) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the privilege a user namespace may still give it (as the same user inside).
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no private mount namespace here (") + std::strerror(errno) + ")";
        writeProcFile("/proc/self/setgroups", "deny");
        if (!writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
            !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
            return "no user id mapping in the new namespace";
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private (") + std::strerror(errno) + ")";
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
    return {};
}

// Fills the file system holding `dir` until a write is refused; returns the filler's path.
inline std::string fill(const std::string& dir) {
    const std::string path = dir + "/filler";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    char block[4096] = {};
    if (fd >= 0) {
        while (::write(fd, block, sizeof block) > 0) {
        }
        // Smaller pieces take what the blocks left.
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
    }
    return path;
}

// Runs `body(dir)` on a fresh tmpfs of `bytes` mounted at `dir` in a child; gtest checks inside it count.
// Skips the calling test, with the reason, where no private mount can be made.
inline void run(const std::string& dir, size_t bytes, const std::function<void(const std::string&)>& body) {
    std::filesystem::create_directories(dir);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string why = enterPrivateMount(dir, bytes);
        if (!why.empty()) {
            (void)!::write(pipeFds[1], why.data(), why.size());
            ::_exit(77);
        }
        body(dir);
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(pipeFds[1]);
    std::string why;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        why.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(dir);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "full-disk case skipped: " << why;
    ASSERT_TRUE(WIFEXITED(status)) << "the full-disk child died (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full-disk checks failed (see the child's output above)";
}

}  // namespace tiny_disk
