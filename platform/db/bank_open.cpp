#include "db/bank_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/read_at.h"

namespace mx::db {

namespace {

// The header bytes CheckJetHeader looks at.
constexpr std::size_t kJetHeadSize = 0x20;

DbError Refused(DbErrc code, int system = 0) {
    DbError error = Failure(code);
    error.system = system;
    return error;
}

// Opens the file for reading: a descriptor (-1 with the reason when it cannot).
int OpenForReading(const std::string& path, DbErrc& why, int& system) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        system = errno;
        why = errno == ENOENT || errno == ENOTDIR ? DbErrc::Missing : DbErrc::Inaccessible;
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        why = DbErrc::IsFolder;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = DbErrc::NotRegularFile;
        return -1;
    }
    // O_NONBLOCK: should the name turn into a pipe meanwhile, the open must not wait for
    // a writer (the stamp then refuses it). Reads of a regular file ignore the flag.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        system = errno;
        why = errno == EACCES ? DbErrc::NoReadPermission : DbErrc::Unreadable;
    }
    return fd;
}

// The file's first bytes, at most `size` of them; false with errno when unreadable.
bool ReadHead(int fd, std::size_t size, std::string& head, int& system) {
    head.resize(size);
    int error = 0;
    const std::size_t done = ReadAt(fd, head.data(), size, 0, &error);
    if (error != 0) {
        system = error;
        return false;
    }
    head.resize(done);
    return true;
}

}  // namespace

int OpenCheckedBank(const std::string& path, FileStamp& stamp, DbError& error) {
    DbErrc why = DbErrc::None;
    int system = 0;
    const int fd = OpenForReading(path, why, system);
    if (fd < 0) {
        error = Refused(why, system);
        return -1;
    }
    const auto refuse = [&](DbError refusal) {
        close(fd);
        error = std::move(refusal);
        return -1;
    };
    const std::optional<FileStamp> now = StampOf(fd);
    if (!now)
        return refuse(Refused(DbErrc::NotRegularFile));
    if (now->size > kLargestJetFile)
        return refuse(Refused(DbErrc::TooLarge));
    if (now->size == 0)
        return refuse(Refused(DbErrc::Empty));
    std::string head;
    if (!ReadHead(fd, kJetHeadSize, head, system))
        return refuse(Refused(DbErrc::ReadFailed, system));
    why = CheckJetHeader(head, now->size);
    if (why != DbErrc::None)
        return refuse(Refused(why));
    stamp = *now;
    return fd;
}

}  // namespace mx::db
