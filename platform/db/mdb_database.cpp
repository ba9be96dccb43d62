#include "db/mdb_database.h"

#include <cstdint>
#include <optional>

#include "core/file_replacement.h"
#include "db/file_stamp.h"
#include "db/worker_process.h"
#include "db/worker_wire.h"

namespace mx::db {

namespace {

DbError Refused(const std::string& path, DbErrc code, int system = 0) {
    DbError error = Failure(code);
    error.file = path;
    error.system = system;
    return error;
}

}  // namespace

namespace {
std::chrono::milliseconds check_base_time{2000};
}

void SetCheckBaseTime(std::chrono::milliseconds base) {
    check_base_time = base;
}

struct Database::Parts {
    // The file as the worker checked it, to tell a changed file from a damaged one when
    // the worker is gone; none before the worker has checked it.
    std::optional<FileStamp> stamp;
    std::unique_ptr<WorkerProcess> worker;
};

Database::Database(std::string path, std::unique_ptr<Parts> parts)
    : path_(std::move(path)), parts_(std::move(parts)) {}
// The worker ends with its bank (WorkerProcess's destructor): the next bank gets a new one.
Database::~Database() = default;

namespace {

// Whether the file is still as it was when the worker checked it. Asked only once the
// worker has ended other than by a stall (whose folder would keep this process waiting).
bool Unchanged(const std::string& path, const Database::Parts& parts) {
    if (!parts.stamp)
        return true;
    const std::optional<FileStamp> now = StampOfName(path);
    return now && *now == *parts.stamp;
}

// Why a worker that stopped answering did, met at `stage`.
DbError WorkerLost(const std::string& path, WorkerEnd end, DbStage stage) {
    DbErrc code = DbErrc::ReadCrashes;
    switch (end) {
        case WorkerEnd::CpuLimit:
            code = DbErrc::ReadLoops;
            break;
        case WorkerEnd::Killed:
            code = DbErrc::WorkerKilled;
            break;
        case WorkerEnd::Stalled:
            code = DbErrc::WorkerStalled;
            break;
        case WorkerEnd::Crashed:
        case WorkerEnd::Exited:
            break;
    }
    DbError error = Refused(path, code);
    error.stage = stage;
    if (end == WorkerEnd::Stalled) {
        error.seconds = static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(StallLimit()).count());
    }
    return error;
}

// Reads the stamp the worker sends once it has checked the file.
bool ReadStamp(const std::string& payload, FileStamp& stamp) {
    wire::Reader in(payload);
    stamp.device = in.U64();
    stamp.inode = in.U64();
    stamp.size = in.U64();
    stamp.modified_ns = static_cast<std::int64_t>(in.U64());
    return in.Ok() && in.AtEnd();
}

}  // namespace

std::shared_ptr<Database> Database::Open(const std::string& path, DbError& error) {
    const RequestWait wait;
    auto parts = std::make_unique<Parts>();
    // Whatever went wrong while the file was being written to is that, not damage.
    const auto changed = [&] {
        if (Unchanged(path, *parts))
            return false;
        error = Refused(path, DbErrc::BeingChanged);
        return true;
    };
    // Neither the file nor its folder is touched here: the worker opens and checks it, so
    // a stalled folder keeps only the worker waiting (and ends in the stall limit).
    DbError start;
    parts->worker = WorkerProcess::Start(path, check_base_time, start);
    if (!parts->worker) {
        error = start;
        error.file = path;
        return nullptr;
    }
    std::string payload;
    const auto lost = [&](bool stop) {
        const WorkerEnd end = parts->worker->Ended(stop);
        if (end == WorkerEnd::Stalled || !changed())
            error = WorkerLost(path, end, DbStage::Open);
        return nullptr;
    };
    if (!parts->worker->Receive(payload))
        return lost(false);
    if (wire::Reader(payload).MessageKind() == wire::Kind::Checked) {
        FileStamp stamp;
        if (!ReadStamp(payload, stamp))
            return lost(true);
        parts->stamp = stamp;
        if (!parts->worker->Receive(payload))
            return lost(false);
    }
    wire::Reader in(payload);
    const auto status = static_cast<wire::OpenStatus>(in.U8());
    const DbError why = in.Error();
    std::vector<std::string> tables;
    const std::uint32_t count = in.U32();
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i)
        tables.push_back(in.Text());
    if (in.MessageKind() != wire::Kind::Opened || !in.Ok())
        return lost(true);
    if (status == wire::OpenStatus::Refused) {
        // The file that cannot be read is named, not the link in front of it: the installed
        // program's data.mdb is a link, and the permission to mend is the bank's own.
        error = why;
        error.file = FollowLinks(path);
        error.stage = DbStage::Open;
        return nullptr;
    }
    if (status != wire::OpenStatus::Ok) {
        // The worker has compared the file with its stamp: a file changed while it was
        // being checked is that, not damage.
        if (status == wire::OpenStatus::Changed) {
            error = Refused(path, DbErrc::BeingChanged);
        } else {
            error = why;
            if (error.code == DbErrc::None || IsSqlError(error.code))
                error.code = DbErrc::ContentDamaged;
            error.file = path;
            error.stage = DbStage::Open;
        }
        return nullptr;
    }
    auto database = std::make_shared<Database>(path, std::move(parts));
    database->tables_ = std::move(tables);
    return database;
}

DbError Database::Lost(bool stop) {
    if (lost_.code == DbErrc::None) {
        const WorkerEnd end = parts_->worker->Ended(stop);
        if (end == WorkerEnd::Stalled || Unchanged(path_, *parts_)) {
            lost_ = WorkerLost(path_, end, DbStage::Read);
        } else {
            lost_ = Refused(path_, DbErrc::Changed);
            lost_.stage = DbStage::Read;
        }
    }
    return lost_;
}

std::optional<std::vector<Column>> Database::TableColumns(std::string_view table) {
    return TableColumns(table, nullptr);
}

std::optional<std::vector<Column>> Database::TableColumns(std::string_view table,
                                                          TableCounts* counts) {
    const RequestWait wait;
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
    TableCounts counted;
    counted.indexes = in.U32();
    counted.rows = in.U32();
    if (in.MessageKind() != wire::Kind::Columns || !in.Ok()) {
        Lost(true);
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    if (counts != nullptr)
        *counts = counted;
    return columns;
}

bool Database::Finish(const std::string& payload, DbError& error) {
    wire::Reader in(payload);
    const auto status = static_cast<wire::DoneStatus>(in.U8());
    DbError failed = in.Error();
    if (!in.Ok()) {
        error = Lost(true);
        return false;
    }
    if (status == wire::DoneStatus::Ok)
        return true;
    // A SELECT that does not compile is its writer's fault, met before the bank was read.
    if (status == wire::DoneStatus::NotCompiled) {
        failed.stage = DbStage::Compile;
    } else {
        failed.file = path_;
        failed.stage = DbStage::Read;
    }
    error = std::move(failed);
    return false;
}

bool Database::Scan(std::string_view table, const std::function<void(const Row&)>& visit,
                    DbError& error) {
    return ScanAs(table, false, visit, error);
}

bool Database::ScanStored(std::string_view table, const std::function<void(const Row&)>& visit,
                          DbError& error) {
    return ScanAs(table, true, visit, error);
}

bool Database::ScanAs(std::string_view table, bool stored,
                      const std::function<void(const Row&)>& visit, DbError& error) {
    const RequestWait wait;
    if (lost_.code != DbErrc::None) {
        error = lost_;
        return false;
    }
    wire::Writer ask(wire::Kind::AskScan);
    ask.Text(table);
    ask.U8(static_cast<std::uint8_t>(stored ? wire::ScanForm::Stored : wire::ScanForm::Read));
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
    const RequestWait wait;
    if (AskQuery(sql, result, error))
        return true;
    // The worker compiles the SELECT. Once it is gone the SELECT is judged here, so that a
    // bad statement is named as such whatever became of the worker.
    if (lost_.code != DbErrc::None)
        CompileQuery(sql, error);
    return false;
}

bool Database::AskQuery(const std::string& sql, QueryResult& result, DbError& error) {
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
