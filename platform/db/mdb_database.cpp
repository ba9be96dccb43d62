#include "db/mdb_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "db/mdb_fence.h"
#include "db/mdb_file.h"
#include "db/prefetch_check.h"

namespace mx::db {

namespace {

// Jet files cannot grow past 2 GB.
constexpr std::uint64_t kLargestJetFile = std::uint64_t{2} << 30;
// The header bytes CheckJetHeader looks at.
constexpr std::size_t kJetHeadSize = 0x20;

std::string Quoted(const std::string& path) {
    return "“" + path + "”";
}

std::string CannotOpen(const std::string& path, const std::string& why) {
    return "无法打开数据库文件" + Quoted(path) + "：" + why;
}

std::string NotABank(const std::string& path, const std::string& why) {
    return CannotOpen(path, "不是有效的题库文件（" + why + "）");
}

// Closes the descriptor when the open is over, whichever way.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Opens the file for reading: a descriptor (-1 with the reason, Chinese, when it cannot).
int OpenForReading(const std::string& path, std::string& why) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        why = errno == ENOENT || errno == ENOTDIR
                  ? "文件不存在"
                  : std::string("无法访问文件（") + std::strerror(errno) + "）";
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        why = "这是一个文件夹，不是文件";
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "这不是普通文件";
        return -1;
    }
    // O_NONBLOCK: should the name turn into a pipe meanwhile, the open must not wait for
    // a writer (the stamp then refuses it). Reads of a regular file ignore the flag.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errno == EACCES ? "没有读取权限"
                              : std::string("无法读取文件（") + std::strerror(errno) + "）";
    }
    return fd;
}

// The file's first bytes, at most `size` of them; false with the reason when unreadable.
bool ReadHead(int fd, std::size_t size, std::string& head, std::string& why) {
    head.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, head.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = std::string("读取失败（") + std::strerror(errno) + "）";
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    head.resize(done);
    return true;
}

// A name under which libmdb (and the checking child, which inherits the descriptor) opens
// the very file behind `fd`, whatever happens to `path` meanwhile; `path` itself where
// /proc is not there (the stamp then catches a file swapped under the name).
std::string PinnedName(int fd, const std::string& path, const FileStamp& stamp) {
    const std::string pinned = "/proc/self/fd/" + std::to_string(fd);
    struct stat info {};
    if (stat(pinned.c_str(), &info) == 0 &&
        static_cast<std::uint64_t>(info.st_dev) == stamp.device &&
        static_cast<std::uint64_t>(info.st_ino) == stamp.inode) {
        return pinned;
    }
    return path;
}

}  // namespace

namespace {
std::chrono::milliseconds check_base_time{2000};
}

void SetCheckBaseTime(std::chrono::milliseconds base) {
    check_base_time = base;
}

std::chrono::milliseconds CheckTimeLimit(std::size_t size) {
    // 2 s, plus 1 s for every 8 MB: a whole read runs at well over 50 MB/s even on a
    // busy machine, so only a loop reaches the limit.
    return check_base_time +
           std::chrono::milliseconds(static_cast<long long>(size / (8u << 20)) * 1000);
}

Database::Database(std::string path, std::unique_ptr<MdbFile> file)
    : path_(std::move(path)), file_(std::move(file)) {}
Database::~Database() = default;

namespace {

// The checks made before libmdb may see a file: it opens, is a regular file of a size and
// header libmdb can take. The descriptor, and the stamp; -1 with the Chinese `error` else.
int OpenChecked(const std::string& path, FileStamp& stamp, std::string& error) {
    std::string why;
    Descriptor fd(OpenForReading(path, why));
    if (fd.Get() < 0) {
        error = CannotOpen(path, why);
        return -1;
    }
    const std::optional<FileStamp> now = StampOf(fd.Get());
    if (!now) {
        error = CannotOpen(path, "这不是普通文件");
        return -1;
    }
    if (now->size > kLargestJetFile) {
        error = CannotOpen(path, "文件超过 2 GB，不是有效的题库文件");
        return -1;
    }
    if (now->size == 0) {
        error = CannotOpen(path, "文件是空的");
        return -1;
    }
    std::string head;
    if (!ReadHead(fd.Get(), kJetHeadSize, head, why)) {
        error = CannotOpen(path, why);
        return -1;
    }
    why = CheckJetHeader(head, now->size);
    if (!why.empty()) {
        error = NotABank(path, why);
        return -1;
    }
    stamp = *now;
    return fd.Release();
}

}  // namespace

pid_t StartCheck(const std::string& path, FileStamp& stamp) {
    std::string error;
    const Descriptor fd(OpenChecked(path, stamp, error));
    if (fd.Get() < 0)
        return -1;
    // The child reads through its own copy of the descriptor: the file opened here,
    // whatever happens to the name until the check is taken over.
    const std::string name = PinnedName(fd.Get(), path, stamp);
    const FileStamp checked = stamp;
    return StartFenced([&] {
        std::string child_error;
        return ReadEverything(name, checked, child_error);
    });
}

std::shared_ptr<Database> Database::Open(const std::string& path, std::string& error) {
    FileStamp stamp;
    const Descriptor fd(OpenChecked(path, stamp, error));
    if (fd.Get() < 0) {
        DropPrefetchedCheck();  // only the first Open may take over a check started ahead
        return nullptr;
    }
    const pid_t ahead = TakePrefetchedCheck(path, stamp);
    // Whatever went wrong while the file was being written to is that, not damage.
    const auto changed = [&] {
        const std::optional<FileStamp> now = StampOf(fd.Get());
        if (now && *now == stamp)
            return false;
        error = CannotOpen(path, "文件正被其他程序改动，请稍后再试");
        return true;
    };
    // libmdb 1.0.0 never returns on some malformed files (in the catalog read or a
    // table scan) and may crash on others. A child reads everything first, from the
    // file itself, page by page as queries will; only a file it got through is opened
    // here, and only while it is unchanged since (libmdb is deterministic over the same
    // bytes, so what ended there ends here).
    const std::string name = PinnedName(fd.Get(), path, stamp);
    std::string child_error;
    // A check started ahead on this very file (same stamp) is as good as one started
    // now; it gets the whole time limit from here.
    const auto limit = CheckTimeLimit(static_cast<std::size_t>(stamp.size));
    const FenceOutcome outcome =
        ahead >= 0 ? AwaitFenced(ahead, limit)
                   : RunFenced([&] { return ReadEverything(name, stamp, child_error); }, limit);
    switch (outcome) {
        case FenceOutcome::Finished:
            break;
        case FenceOutcome::Failed:
            if (!changed())
                error = NotABank(path, "文件内容已损坏");
            return nullptr;
        case FenceOutcome::TimedOut:
            if (!changed())
                error = NotABank(path, "读取时陷入死循环，文件已损坏");
            return nullptr;
        case FenceOutcome::Crashed:
            if (!changed())
                error = NotABank(path, "读取时出错，文件已损坏");
            return nullptr;
        case FenceOutcome::Unavailable:
            // No child process to spare: read here. Scans are bounded either way;
            // only a loop inside the catalog read itself could not be stopped.
            if (!ReadEverything(name, stamp, child_error)) {
                if (!changed())
                    error = NotABank(path, child_error);
                return nullptr;
            }
            break;
    }
    std::string why;
    auto file = MdbFile::Open(name, stamp, why);
    if (file == nullptr) {
        if (!changed())
            error = why == kFileChangedMessage ? CannotOpen(path, why) : NotABank(path, why);
        return nullptr;
    }
    return std::make_shared<Database>(path, std::move(file));
}

std::vector<std::string> Database::TableNames() const {
    return file_->TableNames();
}

std::optional<std::vector<Column>> Database::TableColumns(std::string_view table) {
    return file_->TableColumns(table);
}

bool Database::Scan(std::string_view table, const std::function<void(const Row&)>& visit,
                    std::string& error) {
    if (file_->Scan(table, visit, error))
        return true;
    error = "数据库文件" + Quoted(path_) + "：" + error;
    return false;
}

}  // namespace mx::db
