#include "recovery_store.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "bank_schema.h"
#include "core/file_replacement.h"
#include "db/jet4_writer.h"
#include "write_error_text.h"

namespace mx::editor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "recovery-";
constexpr const char* kBankExtension = ".mdb";
constexpr const char* kSideExtension = ".json";

// This file's own texts, under a context that lupdate finds (and so the catalogue test too).
struct Text {
    Q_DECLARE_TR_FUNCTIONS(mx::editor::RecoveryStore)
};

// When the process `process` started, in clock ticks since boot (the 22nd field of
// /proc/PID/stat); -1 when it is not running or /proc does not say. A process id alone is
// not enough: the id of an editor that crashed may since have been given to another program.
std::int64_t StartOf(std::int64_t process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::stringstream text;
    text << in.rdbuf();
    const std::string line = text.str();
    // The command's name, in parentheses, may hold blanks and parentheses itself.
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(name_end + 1));
    std::string field;
    for (int number = 3; fields >> field; ++number) {
        if (number == 22)
            return std::strtoll(field.c_str(), nullptr, 10);
    }
    return -1;
}

bool IsRunning(std::int64_t process, std::int64_t started) {
    if (process <= 0)
        return false;
    const std::int64_t now = StartOf(process);
    if (now >= 0)
        return now == started;
    // Without /proc, the process id is all there is to go by.
    if (!fs::exists("/proc/self/stat"))
        return kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
    return false;
}

std::string OwnPath(const char* extension) {
    return (fs::path(RecoveryFolder()) / (kPrefix + std::to_string(getpid()) + extension)).string();
}

QJsonObject StampObject(const db::FileStamp& stamp) {
    // As text: a JSON number is a double and would round large inode numbers.
    QJsonObject object;
    object["device"] = QString::number(stamp.device);
    object["inode"] = QString::number(stamp.inode);
    object["size"] = QString::number(stamp.size);
    object["modified_ns"] = QString::number(stamp.modified_ns);
    return object;
}

std::optional<db::FileStamp> StampFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    db::FileStamp stamp;
    bool ok[4] = {};
    stamp.device = object["device"].toString().toULongLong(&ok[0]);
    stamp.inode = object["inode"].toString().toULongLong(&ok[1]);
    stamp.size = object["size"].toString().toULongLong(&ok[2]);
    stamp.modified_ns = object["modified_ns"].toString().toLongLong(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return stamp;
}

struct Side {
    std::string original_path;
    std::optional<db::FileStamp> original_stamp;
    std::int64_t written = 0;  // seconds since 1970
    std::int64_t process = 0;
    std::int64_t started = 0;
    std::int64_t questions = 0;
};

// Written whole under a temporary name and renamed over the old one, so that a crash while
// it is written leaves the earlier side file.
bool WriteSide(const std::string& path, const Side& side, int& system) {
    QJsonObject object;
    object["original"] = QString::fromStdString(side.original_path);
    if (side.original_stamp)
        object["stamp"] = StampObject(*side.original_stamp);
    object["written"] = QString::number(side.written);
    object["process"] = QString::number(side.process);
    object["started"] = QString::number(side.started);
    object["questions"] = QString::number(side.questions);
    const QByteArray bytes = QJsonDocument(object).toJson();
    FileReplacement out;
    ReplaceFailure failure;
    if (!out.Open(path, failure)) {
        system = failure.system;
        return false;
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = write(out.Descriptor(), bytes.constData() + done,
                                    static_cast<std::size_t>(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            system = wrote < 0 ? errno : ENOSPC;
            return false;
        }
        done += wrote;
    }
    if (!out.Commit(failure)) {
        system = failure.system;
        return false;
    }
    return true;
}

std::optional<Side> ReadSide(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text.str()));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Side side;
    bool ok[4] = {};
    side.original_path = object["original"].toString().toStdString();
    side.original_stamp = StampFrom(object["stamp"]);
    side.written = object["written"].toString().toLongLong(&ok[0]);
    side.process = object["process"].toString().toLongLong(&ok[1]);
    side.started = object["started"].toString().toLongLong(&ok[2]);
    side.questions = object["questions"].toString().toLongLong(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return side;
}

std::int64_t QuestionsOf(const db::BankTables& tables) {
    const db::WriteTable* questions = db::FindBankTable(tables, tools::kQuestionTable);
    return questions ? static_cast<std::int64_t>(questions->rows.size()) : 0;
}

bool MakeFolder(const std::string& folder, IoFailure& failure) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error)
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (!error)
        return true;
    failure = IoFailure{};
    failure.message =
        Text::tr("Cannot make the folder %1 for recovered work: %2")
            .arg(QString::fromStdString(folder), QString::fromStdString(error.message()));
    return false;
}

bool SideFailed(int system, const std::string& path, IoFailure& failure) {
    failure = IoFailure{};
    failure.message = Text::tr("Cannot write %1: %2")
                          .arg(QString::fromStdString(path),
                               QString::fromStdString(std::generic_category().message(system)));
    return false;
}

}  // namespace

std::string RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && fs::path(state).is_absolute())
        return (fs::path(state) / "mockexam-editor").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : "/") / ".local" / "state" / "mockexam-editor")
        .string();
}

bool WriteRecovery(const db::BankTables& tables, const DocumentOrigin& origin, IoFailure& failure) {
    if (!MakeFolder(RecoveryFolder(), failure))
        return false;
    const std::string bank = OwnPath(kBankExtension);
    const std::string side_path = OwnPath(kSideExtension);
    db::WriteError error;
    if (!db::WriteJet4File(bank, tables.tables, &error)) {
        failure = IoFailure{};
        failure.message = QString::fromStdString(tools::WriteErrorText(error, bank));
        return false;
    }
    Side side{origin.path, origin.stamp,      QDateTime::currentSecsSinceEpoch(),
              getpid(),    StartOf(getpid()), QuestionsOf(tables)};
    int system = 0;
    if (!WriteSide(side_path, side, system)) {
        // The bank without a side file that names it is never offered (it might be taken
        // for the work on another bank).
        unlink(side_path.c_str());
        unlink(bank.c_str());
        return SideFailed(system, side_path, failure);
    }
    return true;
}

void RemoveOwnRecovery() {
    // The side file first: a bank without it is never offered.
    unlink(OwnPath(kSideExtension).c_str());
    unlink(OwnPath(kBankExtension).c_str());
}

std::vector<RecoveryEntry> FindRecoveries() {
    std::vector<RecoveryEntry> found;
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(RecoveryFolder(), error)) {
        const std::string name = file.path().filename().string();
        if (!name.starts_with(kPrefix) || file.path().extension() != kSideExtension)
            continue;
        const std::optional<Side> side = ReadSide(file.path().string());
        if (!side || IsRunning(side->process, side->started))
            continue;
        fs::path bank = file.path();
        bank.replace_extension(kBankExtension);
        if (!fs::is_regular_file(bank, error))
            continue;
        RecoveryEntry entry;
        entry.bank_path = bank.string();
        entry.side_path = file.path().string();
        entry.original_path = side->original_path;
        entry.original_stamp = side->original_stamp;
        entry.written = QDateTime::fromSecsSinceEpoch(side->written);
        entry.process = side->process;
        entry.questions = side->questions;
        found.push_back(std::move(entry));
    }
    std::sort(found.begin(), found.end(),
              [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.written > b.written; });
    return found;
}

bool LoadRecovery(const RecoveryEntry& entry, ReadResult& result, IoFailure& failure,
                  const Progress& progress) {
    ReadResult read;
    if (!ReadBank(entry.bank_path, read, failure, progress))
        return false;
    // Taking the bank over under this process's name is what claims it: of two editors
    // that read it at once, one rename finds it gone.
    const std::string bank = OwnPath(kBankExtension);
    const std::string side_path = OwnPath(kSideExtension);
    if (entry.bank_path != bank) {
        unlink(side_path.c_str());
        if (std::rename(entry.bank_path.c_str(), bank.c_str()) != 0) {
            failure = IoFailure{};
            failure.message =
                errno == ENOENT
                    ? Text::tr("Another editor has taken this recovered work over.")
                    : Text::tr("Cannot take over the recovered work %1: %2")
                          .arg(QString::fromStdString(entry.bank_path),
                               QString::fromStdString(std::generic_category().message(errno)));
            return false;
        }
    }
    Side side{
        entry.original_path, entry.original_stamp,    entry.written.toSecsSinceEpoch(), getpid(),
        StartOf(getpid()),   QuestionsOf(read.tables)};
    int system = 0;
    if (!WriteSide(side_path, side, system)) {
        // The work is read and in this editor now; only its next crash would lose it.
        unlink(bank.c_str());
    }
    if (entry.side_path != side_path)
        unlink(entry.side_path.c_str());
    result.tables = std::move(read.tables);
    result.stamp = entry.original_stamp;
    return true;
}

void DiscardRecovery(const RecoveryEntry& entry) {
    unlink(entry.side_path.c_str());
    unlink(entry.bank_path.c_str());
}

}  // namespace mx::editor
