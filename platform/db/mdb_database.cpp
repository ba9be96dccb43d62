#include "db/mdb_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "db/mdb_fence.h"
#include "db/mdb_file.h"

namespace mx::db {

namespace {

// Jet files cannot grow past 2 GB.
constexpr std::size_t kLargestJetFile = std::size_t{2} << 30;

std::string Quoted(const std::string& path) {
    return "“" + path + "”";
}

std::string CannotOpen(const std::string& path, const std::string& why) {
    return "无法打开数据库文件" + Quoted(path) + "：" + why;
}

std::string NotABank(const std::string& path, const std::string& why) {
    return CannotOpen(path, "不是有效的题库文件（" + why + "）");
}

// Reads the whole file; false with the reason (Chinese) when it cannot.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& why) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        why = errno == ENOENT || errno == ENOTDIR
                  ? "文件不存在"
                  : std::string("无法访问文件（") + std::strerror(errno) + "）";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        why = "这是一个文件夹，不是文件";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "这不是普通文件";
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == EACCES ? "没有读取权限"
                              : std::string("无法读取文件（") + std::strerror(errno) + "）";
        return false;
    }
    if (static_cast<std::size_t>(info.st_size) > kLargestJetFile) {
        close(fd);
        why = "文件超过 2 GB，不是有效的题库文件";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = std::string("读取失败（") + std::strerror(errno) + "）";
            close(fd);
            return false;
        }
        if (got == 0)
            break;  // the file shrank while being read
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    bytes.resize(done);
    if (bytes.empty()) {
        why = "文件是空的";
        return false;
    }
    return true;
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

std::shared_ptr<Database> Database::Open(const std::string& path, std::string& error) {
    std::string bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, why)) {
        error = CannotOpen(path, why);
        return nullptr;
    }
    why = CheckJetHeader(bytes);
    if (!why.empty()) {
        error = NotABank(path, why);
        return nullptr;
    }
    // libmdb 1.0.0 never returns on some malformed files (in the catalog read or a
    // table scan) and may crash on others. A child reads everything first; only bytes
    // it got through are handed to libmdb here (the child moves its own copy of the
    // bytes; the parent's stay). libmdb is deterministic over the same
    // bytes, so what ended there ends here.
    std::string child_error;
    const FenceOutcome outcome =
        RunFenced([&] { return ReadEverything(std::move(bytes), child_error); },
                  CheckTimeLimit(bytes.size()));
    switch (outcome) {
        case FenceOutcome::Finished:
            break;
        case FenceOutcome::Failed:
            error = NotABank(path, "文件内容已损坏");
            return nullptr;
        case FenceOutcome::TimedOut:
            error = NotABank(path, "读取时陷入死循环，文件已损坏");
            return nullptr;
        case FenceOutcome::Crashed:
            error = NotABank(path, "读取时出错，文件已损坏");
            return nullptr;
        case FenceOutcome::Unavailable:
            // No child process to spare: read here. Scans are bounded either way;
            // only a loop inside the catalog read itself could not be stopped.
            if (!ReadEverything(std::string(bytes), child_error)) {
                error = NotABank(path, child_error);
                return nullptr;
            }
            break;
    }
    auto file = MdbFile::Open(std::move(bytes), why);
    if (file == nullptr) {
        error = NotABank(path, why);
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
