#include "db/mdb_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "core/file_replacement.h"
#include "core/read_at.h"
#include "db/file_stamp.h"
#include "db/worker_process.h"
#include "db/worker_wire.h"

namespace mx::db {

namespace {

// Jet files cannot grow past 2 GB.
constexpr std::uint64_t kLargestJetFile = std::uint64_t{2} << 30;
// The header bytes CheckJetHeader looks at.
constexpr std::size_t kJetHeadSize = 0x20;

DbError Refused(const std::string& path, DbErrc code, int system = 0) {
    DbError error = Failure(code);
    error.file = path;
    error.system = system;
    return error;
}

// Closes the descriptor when the open is over, whichever way.
class Descriptor {
  public:
    Descriptor() : fd_(-1) {}
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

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

namespace {
std::chrono::milliseconds check_base_time{2000};
}

void SetCheckBaseTime(std::chrono::milliseconds base) {
    check_base_time = base;
}

std::chrono::milliseconds CheckTimeLimit(std::size_t size) {
    // 2 s, plus 1 s for every 8 MB: a whole read runs at well over 50 MB/s, so only a
    // loop reaches the limit. CPU time, not wall-clock time: a busy machine slows the
    // worker down without bringing it nearer to its limit.
    return check_base_time +
           std::chrono::milliseconds(static_cast<long long>(size / (8u << 20)) * 1000);
}

namespace {

// The checks made before libmdb may see a file: it opens, is a regular file of a size and
// header libmdb can take. The descriptor, and the stamp; -1 with `error` else.
int OpenChecked(const std::string& path, FileStamp& stamp, DbError& error) {
    DbErrc why = DbErrc::None;
    int system = 0;
    Descriptor fd(OpenForReading(path, why, system));
    if (fd.Get() < 0) {
        // The file that cannot be read is named, not the link in front of it: the installed
        // program's data.mdb is a link, and the permission to mend is the bank's own.
        error = Refused(FollowLinks(path), why, system);
        return -1;
    }
    const std::optional<FileStamp> now = StampOf(fd.Get());
    if (!now) {
        error = Refused(path, DbErrc::NotRegularFile);
        return -1;
    }
    if (now->size > kLargestJetFile) {
        error = Refused(path, DbErrc::TooLarge);
        return -1;
    }
    if (now->size == 0) {
        error = Refused(path, DbErrc::Empty);
        return -1;
    }
    std::string head;
    if (!ReadHead(fd.Get(), kJetHeadSize, head, system)) {
        error = Refused(path, DbErrc::ReadFailed, system);
        return -1;
    }
    why = CheckJetHeader(head, now->size);
    if (why != DbErrc::None) {
        error = Refused(path, why);
        return -1;
    }
    stamp = *now;
    return fd.Release();
}

}  // namespace

struct Database::Parts {
    Descriptor file;  // kept to tell a changed file from a damaged one
    FileStamp stamp;
    std::unique_ptr<WorkerProcess> worker;
};

Database::Database(std::string path, std::unique_ptr<Parts> parts)
    : path_(std::move(path)), parts_(std::move(parts)) {}
Database::~Database() {
    // A worker that read this bank without a fault serves the next one: no process to
    // start again for every new paper. One that met damage is ended with its bank.
    if (lost_.code == DbErrc::None && clean_ && parts_->worker->Detach())
        KeepSpareWorker(std::move(parts_->worker));
}

namespace {

// Whether the file is still as it was when it was opened.
bool Unchanged(const Database::Parts& parts) {
    const std::optional<FileStamp> now = StampOf(parts.file.Get());
    return now && *now == parts.stamp;
}

// Why a worker that stopped answering did.
DbError WorkerLost(const std::string& path, WorkerEnd end) {
    switch (end) {
        case WorkerEnd::CpuLimit:
            return Refused(path, DbErrc::ReadLoops);
        case WorkerEnd::Crashed:
        case WorkerEnd::Exited:
            break;
    }
    return Refused(path, DbErrc::ReadCrashes);
}

}  // namespace

std::shared_ptr<Database> Database::Open(const std::string& path, DbError& error) {
    auto parts = std::make_unique<Parts>();
    {
        Descriptor fd(OpenChecked(path, parts->stamp, error));
        if (fd.Get() < 0)
            return nullptr;
        parts->file.Reset(fd.Release());
    }
    // Whatever went wrong while the file was being written to is that, not damage.
    const auto changed = [&] {
        if (Unchanged(*parts))
            return false;
        error = Refused(path, DbErrc::BeingChanged);
        return true;
    };
    DbError start;
    parts->worker =
        WorkerProcess::Start(parts->file.Get(), path, parts->stamp.size, check_base_time, start);
    if (!parts->worker) {
        error = start;
        error.file = path;
        return nullptr;
    }
    std::string payload;
    if (!parts->worker->Receive(payload)) {
        const WorkerEnd end = parts->worker->Ended(false);
        if (!changed())
            error = WorkerLost(path, end);
        return nullptr;
    }
    wire::Reader in(payload);
    const auto status = static_cast<wire::OpenStatus>(in.U8());
    const DbError why = in.Error();
    const std::string note = in.Text();
    std::vector<std::string> tables;
    const std::uint32_t count = in.U32();
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i)
        tables.push_back(in.Text());
    if (in.MessageKind() != wire::Kind::Opened || !in.Ok()) {
        const WorkerEnd end = parts->worker->Ended(true);
        if (!changed())
            error = WorkerLost(path, end);
        return nullptr;
    }
    if (status != wire::OpenStatus::Ok) {
        if (!changed()) {
            if (status == wire::OpenStatus::Changed) {
                error = Refused(path, DbErrc::Changed);
            } else {
                error = why;
                if (error.code == DbErrc::None || IsSqlError(error.code))
                    error.code = DbErrc::ContentDamaged;
                error.file = path;
                error.stage = DbStage::Open;
            }
        }
        return nullptr;
    }
    auto database = std::make_shared<Database>(path, std::move(parts));
    database->tables_ = std::move(tables);
    database->note_ = note;
    return database;
}

DbError Database::Lost(bool stop) {
    if (lost_.code == DbErrc::None) {
        const WorkerEnd end = parts_->worker->Ended(stop);
        if (Unchanged(*parts_)) {
            lost_ = WorkerLost(path_, end);
        } else {
            lost_ = Refused(path_, DbErrc::Changed);
            lost_.stage = DbStage::Read;
        }
    }
    return lost_;
}

std::optional<std::vector<Column>> Database::TableColumns(std::string_view table) {
    if (lost_.code != DbErrc::None)
        return std::nullopt;
    wire::Writer ask(wire::Kind::AskColumns);
    ask.Text(table);
    std::string payload;
    if (!parts_->worker->Send(ask.Frame()) || !parts_->worker->Receive(payload)) {
        Lost(false);
        return std::nullopt;
    }
    wire::Reader in(payload);
    const bool found = in.U8() != 0;
    std::vector<Column> columns = in.Columns();
    if (in.MessageKind() != wire::Kind::Columns || !in.Ok()) {
        Lost(true);
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    return columns;
}

bool Database::Finish(const std::string& payload, DbError& error) {
    wire::Reader in(payload);
    const bool ok = in.U8() != 0;
    DbError failed = in.Error();
    note_ = in.Text();
    if (!in.Ok()) {
        error = Lost(true);
        return false;
    }
    if (ok)
        return true;
    // A read that failed other than on the SQL met damage: the worker goes with this bank.
    if (!IsSqlError(failed.code))
        clean_ = false;
    failed.file = path_;
    failed.stage = DbStage::Read;
    error = std::move(failed);
    return false;
}

bool Database::Scan(std::string_view table, const std::function<void(const Row&)>& visit,
                    DbError& error) {
    if (lost_.code != DbErrc::None) {
        error = lost_;
        return false;
    }
    wire::Writer ask(wire::Kind::AskScan);
    ask.Text(table);
    if (!parts_->worker->Send(ask.Frame())) {
        error = Lost(false);
        return false;
    }
    std::string payload;
    Row row;
    for (;;) {
        if (!parts_->worker->Receive(payload)) {
            error = Lost(false);
            return false;
        }
        wire::Reader in(payload);
        if (in.MessageKind() == wire::Kind::Done) {
            return Finish(payload, error);
        }
        if (in.MessageKind() != wire::Kind::Rows) {
            error = Lost(true);
            return false;
        }
        while (!in.AtEnd()) {
            if (!in.RowCells(row)) {
                error = Lost(true);
                return false;
            }
            visit(row);
        }
    }
}

bool Database::Query(const std::string& sql, QueryResult& result, DbError& error) {
    if (lost_.code != DbErrc::None) {
        error = lost_;
        return false;
    }
    wire::Writer ask(wire::Kind::AskQuery);
    ask.Text(sql);
    if (!parts_->worker->Send(ask.Frame())) {
        error = Lost(false);
        return false;
    }
    QueryResult built;
    std::string payload;
    for (;;) {
        if (!parts_->worker->Receive(payload)) {
            error = Lost(false);
            return false;
        }
        wire::Reader in(payload);
        switch (in.MessageKind()) {
            case wire::Kind::Done:
                if (!Finish(payload, error))
                    return false;
                result = std::move(built);
                return true;
            case wire::Kind::Columns:
                in.U8();
                built.columns = in.Columns();
                break;
            case wire::Kind::Rows:
                while (in.Ok() && !in.AtEnd())
                    in.RowCells(built.rows.emplace_back());
                break;
            default:
                in = wire::Reader(std::string_view());
                break;
        }
        if (!in.Ok()) {
            error = Lost(true);
            return false;
        }
    }
}

}  // namespace mx::db
