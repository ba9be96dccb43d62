#include "db/worker/worker_serve.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "db/bank_open.h"
#include "db/file_stamp.h"
#include "db/sql_query.h"
#include "db/worker/mdb_file.h"
#include "db/worker/progress_report.h"
#include "db/worker_wire.h"

namespace mx::db {

namespace {

// Rows go out in messages of about this size, so neither side holds a whole table.
constexpr std::size_t kBatchBytes = 64 * 1024;

// Address space for the worker: its libraries and heap, plus room for a result as large
// as several copies of the file (a whole table, decoded, is bigger than its pages).
unsigned long long MemoryLimitMb(std::uint64_t file_size) {
    return 1024 + 8 * (file_size >> 20);
}

long long Microseconds(const timeval& t) {
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

// A name under which libmdb opens the very file behind `fd`, whatever happened to `path`.
std::string PinnedName(int fd, const std::string& path, const FileStamp& stamp) {
    const std::string pinned = "/proc/self/fd/" + std::to_string(fd);
    return StampOfName(pinned) == stamp ? pinned : path;
}

class Server {
  public:
    explicit Server(int socket) : socket_(socket), report_(socket) {}
    ~Server() {
        file_.reset();
        if (bank_ >= 0)
            close(bank_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // One bank: the Attach names it, its requests follow, and the worker ends with the
    // stream, or after a bank it could not open.
    int Run() {
        std::string attach;
        if (!wire::Receive(socket_, attach))
            return 0;  // the other side is done
        wire::Reader setup(attach);
        cpu_allowance_ = std::chrono::milliseconds(setup.U32());
        path_ = setup.Text();
        if (setup.MessageKind() != wire::Kind::Attach || !setup.Ok())
            return 2;
        report_.Begin();
        if (!Open())
            return 1;
        return Serve();
    }

  private:
    // The requests on the bank, until the stream ends; the exit status.
    int Serve() {
        std::string request;
        while (wire::Receive(socket_, request)) {
            wire::Reader in(request);
            LimitCpuTime(Allowance());
            report_.Begin();
            bool sent = false;
            switch (in.MessageKind()) {
                case wire::Kind::AskColumns:
                    sent = AnswerColumns(in.Text());
                    break;
                case wire::Kind::AskQuery:
                    sent = AnswerQuery(in.Text());
                    break;
                case wire::Kind::AskScan: {
                    const std::string table = in.Text();
                    const auto form = static_cast<wire::ScanForm>(in.U8());
                    sent = AnswerScan(table, form == wire::ScanForm::Stored);
                    break;
                }
                default:
                    return 2;
            }
            if (!sent)
                return 1;
            // A query's rows are gone once sent: the memory goes back to the system, so
            // that a worker that waits through the exam for the next request holds little.
            malloc_trim(0);
        }
        return 0;
    }

    std::chrono::milliseconds Allowance() const {
        // A whole read runs at well over 50 MB/s: 1 s more for every 8 MB of file.
        return cpu_allowance_ +
               std::chrono::milliseconds(static_cast<long long>(size_ / (8u << 20)) * 1000);
    }

    // The bank's checks and its opening by libmdb; the checks go first and are the
    // worker's, so that the program never waits on the file itself.
    bool Open() {
        DbError why;
        FileStamp stamp;
        bank_ = OpenCheckedBank(path_, stamp, why);
        const bool refused = bank_ < 0;
        if (!refused) {
            size_ = stamp.size;
            LimitAddressSpace(MemoryLimitMb(size_));
            wire::Writer checked(wire::Kind::Checked);
            checked.U64(stamp.device);
            checked.U64(stamp.inode);
            checked.U64(stamp.size);
            checked.U64(static_cast<std::uint64_t>(stamp.modified_ns));
            if (!report_.Send(checked.Frame()))
                return false;
            LimitCpuTime(Allowance());
            file_ = MdbFile::Open(PinnedName(bank_, path_, stamp), stamp, why);
            // Damage met while another program writes the file is that, not damage.
            if (file_ == nullptr && why.code != DbErrc::Changed && StampOf(bank_) != stamp)
                why.code = DbErrc::Changed;
        }
        wire::Writer out(wire::Kind::Opened);
        const wire::OpenStatus status = file_ != nullptr              ? wire::OpenStatus::Ok
                                        : refused                     ? wire::OpenStatus::Refused
                                        : why.code == DbErrc::Changed ? wire::OpenStatus::Changed
                                                                      : wire::OpenStatus::NotABank;
        out.U8(static_cast<std::uint8_t>(status));
        out.Error(why);
        const std::vector<std::string> names =
            file_ != nullptr ? file_->TableNames() : std::vector<std::string>{};
        out.U32(static_cast<std::uint32_t>(names.size()));
        for (const std::string& name : names)
            out.Text(name);
        return report_.Finish(out.Frame()) && file_ != nullptr;
    }

    bool AnswerColumns(const std::string& table) {
        const std::optional<std::vector<Column>> columns = file_->TableColumns(table);
        wire::Writer out(wire::Kind::Columns);
        out.U8(columns ? 1 : 0);
        out.Columns(columns ? *columns : std::vector<Column>{});
        const auto counts = file_->Counts(table).value_or(TableCounts{});
        out.U32(counts.indexes);
        out.U32(counts.rows);
        return report_.Finish(out.Frame());
    }

    bool Done(const DbError& error, wire::DoneStatus failed = wire::DoneStatus::Failed) {
        wire::Writer out(wire::Kind::Done);
        out.U8(
            static_cast<std::uint8_t>(error.code == DbErrc::None ? wire::DoneStatus::Ok : failed));
        out.Error(error);
        return report_.Finish(out.Frame());
    }

    // The SELECT is compiled here only: the other side learns of a bad one from the Done.
    bool AnswerQuery(const std::string& sql) {
        DbError error;
        const std::optional<Query> query = CompileQuery(sql, error);
        if (!query)
            return Done(error, wire::DoneStatus::NotCompiled);
        QueryResult result;
        if (!RunQuery(*query, *file_, result, error))
            return Done(error);
        wire::Writer columns(wire::Kind::Columns);
        columns.U8(1);
        columns.Columns(result.columns);
        if (!report_.Send(columns.Frame()))
            return false;
        auto batch = std::make_unique<wire::Writer>(wire::Kind::Rows);
        for (const Row& row : result.rows) {
            batch->RowCells(row);
            if (batch->Size() >= kBatchBytes) {
                if (!report_.Send(batch->Frame()))
                    return false;
                batch = std::make_unique<wire::Writer>(wire::Kind::Rows);
            }
        }
        // The rows are sent: the result's memory goes before Done, while the other side
        // still waits (an idle worker then holds little).
        result = QueryResult{};
        if (!report_.Send(batch->Frame()))
            return false;
        return Done(DbError{});
    }

    bool AnswerScan(const std::string& table, bool stored) {
        auto batch = std::make_unique<wire::Writer>(wire::Kind::Rows);
        bool gone = false;
        DbError error;
        const auto send = [&](const Row& row) {
            if (gone)
                return;
            batch->RowCells(row);
            if (batch->Size() >= kBatchBytes) {
                gone = !report_.Send(batch->Frame());
                batch = std::make_unique<wire::Writer>(wire::Kind::Rows);
            }
        };
        const bool scanned =
            stored ? file_->ScanStored(table, send, error) : file_->Scan(table, send, error);
        if (gone || !report_.Send(batch->Frame()))
            return false;
        if (!scanned && error.code == DbErrc::None)
            error.code = DbErrc::ScanFailed;
        return Done(scanned ? DbError{} : error);
    }

    int socket_;
    int bank_ = -1;
    std::string path_;  // the bank's name, where /proc cannot name its descriptor
    std::chrono::milliseconds cpu_allowance_{0};
    std::uint64_t size_ = 0;
    std::unique_ptr<MdbFile> file_;
    ProgressReport report_;
};

}  // namespace

void LimitCpuTime(std::chrono::milliseconds allowance) {
    const long long allowed_us = static_cast<long long>(allowance.count()) * 1000;
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(allowed_us / 1000000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(allowed_us % 1000000);
    setitimer(ITIMER_PROF, &timer, nullptr);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long used_us = Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime);
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    rlim_t seconds = static_cast<rlim_t>((used_us + allowed_us) / 1000000 + 2);
    if (limit.rlim_max != RLIM_INFINITY)
        seconds = std::min(seconds, limit.rlim_max);
    limit.rlim_cur = seconds;
    setrlimit(RLIMIT_CPU, &limit);
}

// AddressSanitizer reserves terabytes of address space up front: no limit under it.
#if defined(__SANITIZE_ADDRESS__)
#define MOCKEXAM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOCKEXAM_UNDER_ASAN 1
#endif
#endif

void LimitAddressSpace(unsigned long long megabytes) {
#if defined(MOCKEXAM_UNDER_ASAN)
    (void)megabytes;
#else
    // The soft limit only: the hard one stays as this process was given it.
    rlimit limit{};
    if (megabytes > 0 && getrlimit(RLIMIT_AS, &limit) == 0) {
        limit.rlim_cur = megabytes << 20;
        if (limit.rlim_max != RLIM_INFINITY)
            limit.rlim_cur = std::min(limit.rlim_cur, limit.rlim_max);
        setrlimit(RLIMIT_AS, &limit);
    }
#endif
}

int ServeWorker(int socket) {
    return Server(socket).Run();
}

}  // namespace mx::db
