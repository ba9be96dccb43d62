#include "core/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace mx {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMostLinks = 40;

std::string ReadLink(const std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return "";
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

// The target's owner and group where this process may set them: root may set both, a
// member of the target's group the group. A group that cannot be kept takes away the
// group's write permission, so that the file is not writable by another group than before.
mode_t KeepOwnership(int fd, const struct stat& target) {
    mode_t mode = target.st_mode & 0777;
    if (fchown(fd, target.st_uid, target.st_gid) == 0)
        return mode;
    if (fchown(fd, static_cast<uid_t>(-1), target.st_gid) == 0)
        return mode;
    struct stat now {};
    if (fstat(fd, &now) == 0 && now.st_gid != target.st_gid)
        mode &= ~static_cast<mode_t>(S_IWGRP);
    return mode;
}

}  // namespace

std::string FollowLinks(const std::string& path) {
    fs::path at(path);
    for (int hops = 0; hops < kMostLinks; ++hops) {
        struct stat info {};
        if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at.string();
        const fs::path link(ReadLink(at.string()));
        if (link.empty())
            return at.string();
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return path;
}

FileReplacement::~FileReplacement() {
    Discard();
}

void FileReplacement::Discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
        unlink(temporary_.c_str());
    }
}

bool FileReplacement::Open(const std::string& path, ReplaceFailure& failure) {
    Discard();
    target_ = FollowLinks(path);
    struct stat info {};
    if (lstat(target_.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Links that go round lead to no file: the link is left as it is.
        failure = {ELOOP, target_, false};
        return false;
    }
    // Only a file is replaced. A rename over a folder fails anyway; over a device, a pipe or a
    // socket it would succeed, and a bank or a paper written to /dev/full by root would
    // replace the device itself with a file, and report success.
    if (stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        failure = {S_ISDIR(info.st_mode) ? EISDIR : ENOTSUP, target_, false};
        return false;
    }
    // mkostemp makes a name no other writer has, in the target's folder, so that the rename
    // stays within one file system.
    std::string pattern = target_ + ".tmpXXXXXX";
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    temporary_ = pattern;
    if (fd_ < 0) {
        failure = {errno, temporary_, false};
        return false;
    }
    return true;
}

bool FileReplacement::Commit(ReplaceFailure& failure) {
    if (fd_ < 0) {
        failure = {EBADF, temporary_, false};
        return false;
    }
    struct stat target {};
    const mode_t mode = stat(target_.c_str(), &target) == 0 && S_ISREG(target.st_mode)
                            ? KeepOwnership(fd_, target)
                            : kNewFileMode;
    // The mode is set on the open file before the rename: the file never appears under the
    // target's name with mkostemp's 0600.
    if (fchmod(fd_, mode) != 0 || fsync(fd_) != 0) {
        failure = {errno, temporary_, false};
        Discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        failure = {errno, temporary_, false};
        unlink(temporary_.c_str());
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        failure = {errno, target_, true};
        unlink(temporary_.c_str());
        return false;
    }
    return true;
}

}  // namespace mx
