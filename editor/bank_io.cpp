#include "bank_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "bank_schema.h"
#include "build_command.h"
#include "core/file_replacement.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "db/jet4_writer.h"
#include "db/record_set.h"
#include "db_error_text.h"
#include "export_command.h"
#include "output_file.h"
#include "permission_hint.h"
#include "tool_locale.h"
#include "write_error_text.h"

namespace mx::editor {
namespace {

namespace fs = std::filesystem;

// Progress is told at most this often while rows are written: often enough for a bar to
// move smoothly, rarely enough to cost nothing.
constexpr std::uint64_t kRowsPerReport = 2048;

// This file's own texts, under a context that lupdate finds (and so the catalogue test too).
struct Text {
    Q_DECLARE_TR_FUNCTIONS(mx::editor::BankIo)
};

QString FromTool(const std::string& text) {
    return QString::fromStdString(text);
}

QString SystemText(int system) {
    return QString::fromStdString(std::generic_category().message(system));
}

QString ChangedOnDiskText(const std::string& path) {
    return Text::tr(
               "%1 has been changed by another person or program since it was opened; saving "
               "would overwrite those changes. Save the bank under another name instead.")
        .arg(QString::fromStdString(path));
}

bool Fail(IoFailure& failure, QString message) {
    failure = IoFailure{};
    failure.message = std::move(message);
    return false;
}

bool Cancelled(IoFailure& failure) {
    failure = IoFailure{};
    failure.cancelled = true;
    return false;
}

// A new name in the folder of `path` for a hard link, starting with `path`'s name.
std::string LinkName(const std::string& path, int attempt) {
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(tick) + "-" +
           std::to_string(attempt);
}

// A second name for the file at `path`, in its folder: a hard link, or a copy where the file
// system has no hard links. "" with errno set on failure.
std::string SecondName(const std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = LinkName(path, attempt);
        if (link(path.c_str(), name.c_str()) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP)
            return "";
        std::error_code error;
        fs::copy_file(path, name, fs::copy_options::none, error);
        if (!error)
            return name;
        errno = error.value();
        return "";
    }
    errno = EEXIST;
    return "";
}

// The file a save replaces, kept as "<file>.bak" in its folder. Prepare just before the new
// file takes the name (the old file then has a second name and the old .bak a spare one);
// Undo puts the old .bak back when the save fails after all, Done drops the spare.
class Backup {
  public:
    ~Backup() {
        if (!old_file_.empty())
            unlink(old_file_.c_str());
    }

    bool Prepare(const std::string& target, IoFailure& failure) {
        struct stat info {};
        if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return true;  // a new file: nothing to keep
        bak_ = target + ".bak";
        old_file_ = SecondName(target);
        if (old_file_.empty())
            return Refuse(errno, failure);
        struct stat bak_info {};
        if (lstat(bak_.c_str(), &bak_info) == 0) {
            old_bak_ = SecondName(bak_);
            if (old_bak_.empty())
                return Refuse(errno, failure);
        }
        if (std::rename(old_file_.c_str(), bak_.c_str()) != 0)
            return Refuse(errno, failure);
        // A rename between two names of one file leaves both: the spare name goes.
        unlink(old_file_.c_str());
        old_file_.clear();
        placed_ = true;
        return true;
    }

    void Undo() {
        if (!placed_)
            return;
        if (!old_bak_.empty()) {
            std::rename(old_bak_.c_str(), bak_.c_str());
            old_bak_.clear();
        } else {
            unlink(bak_.c_str());
        }
        placed_ = false;
    }

    void Done() {
        if (!old_bak_.empty())
            unlink(old_bak_.c_str());
        old_bak_.clear();
        placed_ = false;
    }

  private:
    bool Refuse(int system, IoFailure& failure) {
        if (!old_bak_.empty())
            unlink(old_bak_.c_str());
        old_bak_.clear();
        return Fail(failure, Text::tr("Cannot keep the file being replaced as %1: %2")
                                 .arg(QString::fromStdString(bak_), SystemText(system)));
    }

    std::string bak_;
    std::string old_file_;  // the replaced file's second name until it becomes the .bak
    std::string old_bak_;   // the earlier .bak's spare name
    bool placed_ = false;
};

bool WriteFailed(const db::WriteError& error, const std::string& path, IoFailure& failure) {
    QString message = FromTool(tools::WriteErrorText(error, path));
    if (const std::string hint = tools::PermissionHint(error.file, error.system); !hint.empty())
        message += "\n" + FromTool(hint);
    return Fail(failure, message);
}

bool ExportTable(const db::WriteTable& table, const fs::path& file, std::string& error) {
    tools::ReplacingFile out;
    if (!out.Open(file, error))
        return false;
    std::vector<std::string> names;
    for (const db::WriteColumn& column : table.columns)
        names.push_back(column.name);
    out.Stream().Write(tools::CsvRecordText(names));
    std::string record;
    for (const auto& row : table.rows) {
        record.clear();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            if (c > 0)
                record += ',';
            const db::WriteType type = table.columns[c].type;
            tools::AppendCsvField(record, tools::ExportText(tools::ReadValueOf(row[c], type),
                                                            tools::ReadTypeOf(type)));
        }
        record += "\r\n";
        out.Stream().Write(record);
    }
    return out.Commit(error);
}

}  // namespace

bool ReadBank(const std::string& path, ReadResult& result, IoFailure& failure,
              const Progress& progress) {
    // The stamp is taken before the worker looks at the file, so that a save later refuses
    // a file changed at any time after the rows were read.
    const std::optional<db::FileStamp> stamp = db::StampOfName(path);
    db::Connection connection;
    if (!connection.Connect(path, ""))
        return Fail(failure, FromTool(tools::DbErrorText(connection.LastFailure())));
    bool cancelled = false;
    db::BankTables tables;
    db::DbError error;
    const bool read =
        db::ReadBankTables(connection, tables, error, [&](std::uint64_t rows, std::uint64_t total) {
            if (!cancelled && progress && !progress(rows, total))
                cancelled = true;
            return !cancelled;
        });
    if (cancelled)
        return Cancelled(failure);
    if (!read)
        return Fail(failure, FromTool(tools::DbErrorText(error)));
    if (!stamp || db::StampOfName(path) != stamp) {
        db::DbError changed;
        changed.code = db::DbErrc::Changed;
        changed.file = path;
        return Fail(failure, FromTool(tools::DbErrorText(changed)));
    }
    result.tables = std::move(tables);
    result.stamp = stamp;
    return true;
}

bool SaveBank(const std::string& path, const db::BankTables& tables,
              const std::optional<db::FileStamp>& expected, std::optional<db::FileStamp>& stamp,
              IoFailure& failure, const Progress& progress) {
    const auto changed_on_disk = [&] {
        Fail(failure, ChangedOnDiskText(path));
        failure.changed_on_disk = true;
        return false;
    };
    if (expected && db::StampOfName(path) != expected)
        return changed_on_disk();

    // The tables' columns first, then their rows one by one, so that progress can be told
    // and the user can stop a long save.
    std::vector<db::WriteTable> shapes;
    std::uint64_t total = 0;
    for (const db::WriteTable& table : tables.tables) {
        shapes.push_back(db::WriteTable{table.name, table.columns, {}});
        total += table.rows.size();
    }
    db::Jet4Writer writer;
    db::WriteError error;
    if (!writer.Start(path, shapes, error))
        return WriteFailed(error, path, failure);
    std::uint64_t done = 0;
    for (std::size_t t = 0; t < tables.tables.size(); ++t) {
        for (const auto& row : tables.tables[t].rows) {
            if (!writer.AddRow(t, row, error))
                return WriteFailed(error, path, failure);
            if (++done % kRowsPerReport == 0 && progress && !progress(done, total))
                return Cancelled(failure);
        }
    }
    if (progress && !progress(done, total))
        return Cancelled(failure);
    // Someone may have written the file while the rows were being written.
    if (expected && db::StampOfName(path) != expected)
        return changed_on_disk();
    Backup backup;
    if (!backup.Prepare(FollowLinks(path), failure))
        return false;
    if (!writer.Finish(error)) {
        backup.Undo();
        return WriteFailed(error, path, failure);
    }
    backup.Done();
    stamp = db::StampOfName(path);
    return true;
}

bool ImportCsvFolder(const std::string& folder, db::BankTables& tables, IoFailure& failure,
                     std::vector<QString>& warnings) {
    const fs::path directory(folder);
    db::BankTables imported;
    std::vector<std::string> notes;
    const std::pair<const char*, const std::vector<db::WriteColumn>&> wanted[] = {
        {tools::kConfigTable, tools::ConfigColumns()},
        {tools::kQuestionTable, tools::QuestionColumns()},
    };
    for (const auto& [name, columns] : wanted) {
        tools::CsvFile file;
        tools::CsvError error;
        db::WriteTable table;
        const std::string path = (directory / (std::string(name) + ".csv")).string();
        if (!tools::ReadCsvFile(path, file, error) ||
            !tools::TableFromCsv(file, name, columns, table, error, notes)) {
            return Fail(failure, FromTool(tools::ErrorText(error)));
        }
        imported.tables.push_back(std::move(table));
    }
    tables = std::move(imported);
    for (const std::string& note : notes)
        warnings.push_back(FromTool(note));
    return true;
}

bool ExportCsvFolder(const db::BankTables& tables, const std::string& folder, IoFailure& failure) {
    for (const char* name : {tools::kConfigTable, tools::kQuestionTable}) {
        if (!db::FindBankTable(tables, name))
            return Fail(failure, Text::tr("The bank has no table %1, so it cannot be exported.")
                                     .arg(QString::fromUtf8(name)));
    }
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        return Fail(failure,
                    FromTool(tools::Fill(tools::Translate("cannot create {file}: {system}"),
                                         {{"file", folder}, {"system", made.message()}})));
    }
    for (const char* name : {tools::kConfigTable, tools::kQuestionTable}) {
        std::string error;
        if (!ExportTable(*db::FindBankTable(tables, name),
                         fs::path(folder) / (std::string(name) + ".csv"), error))
            return Fail(failure, FromTool(error));
    }
    return true;
}

}  // namespace mx::editor
