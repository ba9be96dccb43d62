// TEMPORARY: stand-ins for the document, the bank I/O, the findings and the recovery store,
// so that the window builds and runs on its own branch. The real ones live in
// bank_document.cpp, bank_io.cpp, bank_findings.cpp and the recovery store; this file goes
// when they arrive.
#include <QUndoCommand>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "bank_document.h"
#include "bank_file.h"
#include "bank_findings.h"
#include "bank_io.h"
#include "bank_schema.h"
#include "core/ascii_case.h"
#include "db/record_set.h"
#include "db_error_text.h"
#include "recovery_interface.h"

namespace mx::editor {
namespace {

// The question table, found by tools::kQuestionTable, or null when the bank has none; every
// question method below reaches the table through one of these two overloads.
db::WriteTable* Shiti(db::BankTables& tables) {
    return db::FindBankTable(tables, tools::kQuestionTable);
}
const db::WriteTable* Shiti(const db::BankTables& tables) {
    return db::FindBankTable(tables, tools::kQuestionTable);
}

// Linear search that compares names ignoring ASCII case, so "ID" matches "id"; -1 when no column
// has the name, and every caller checks for that before indexing a row.
int ColumnIndex(const db::WriteTable& table, std::string_view name) {
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (SameIgnoringAsciiCase(table.columns[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Integers come back as they are, doubles truncated toward zero (2.9 -> 2, -2.9 -> -2), and any
// other alternative, such as text or an empty cell, reads as 0.
std::int64_t IntegerOf(const db::WriteValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*number);
    return 0;
}

}  // namespace

// Each field's column name in the question table, looked up by ColumnIndex ignoring case; the
// options A to D are the columns item1 to item4.
const char* ColumnName(QuestionField field) {
    switch (field) {
        case QuestionField::Id:
            return "id";
        case QuestionField::Type:
            return "type";
        case QuestionField::Title:
            return "title";
        case QuestionField::A:
            return "item1";
        case QuestionField::B:
            return "item2";
        case QuestionField::C:
            return "item3";
        case QuestionField::D:
            return "item4";
        case QuestionField::Answer:
            return "answer";
        case QuestionField::Picture:
            return "picture";
        case QuestionField::ExplainId:
            return "explainid";
    }
    return "";
}

// Every edit as a snapshot of the question and config tables before and after: simple and
// slow, good enough until the real document arrives.
class DocumentEdit : public QUndoCommand {
  public:
    // The after snapshot is copied from the document here, so the command must be built after the
    // tables were changed, with `before` taken ahead of the change.
    DocumentEdit(BankDocument& document, db::BankTables before, const QString& what)
        : QUndoCommand(what),
          document_(document),
          before_(std::move(before)),
          after_(document.tables_) {}
    void undo() override { Apply(before_); }
    // QUndoStack::push calls redo at once, and the tables already hold the edit, so that first
    // call does nothing; only later redos restore the after snapshot.
    void redo() override {
        if (first_) {
            first_ = false;
            return;
        }
        Apply(after_);
    }

  private:
    // The tables are replaced whole, so listeners get a full QuestionsReset and ConfigChanged on
    // every undo or redo, whichever table the edit touched.
    void Apply(const db::BankTables& tables) {
        document_.tables_ = tables;
        emit document_.QuestionsReset();
        emit document_.ConfigChanged();
    }
    BankDocument& document_;
    db::BankTables before_, after_;
    bool first_ = true;
};

// Modified follows the stack's clean state: true after the first edit since a reset or save, false
// again when undo or redo returns to the clean index.
BankDocument::BankDocument(QObject* parent) : QObject(parent) {
    connect(&undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit Modified(!clean); });
}
BankDocument::~BankDocument() = default;

// One config row of four values with ksmode first, and a question table with no rows; Reset then
// starts the new bank with an empty history.
void BankDocument::ResetToNew(const std::string& ksmode) {
    db::BankTables tables;
    db::WriteTable config{tools::kConfigTable, tools::ConfigColumns(), {}};
    config.rows.push_back({ksmode, std::monostate{}, std::string(), std::monostate{}});
    tables.tables.push_back(std::move(config));
    tables.tables.push_back({tools::kQuestionTable, tools::QuestionColumns(), {}});
    Reset(std::move(tables), {});
}

// Dropping the undo history means nothing before a load or a new bank can be undone;
// Modified(false) is emitted directly, whatever the stack signalled.
void BankDocument::Reset(db::BankTables tables, DocumentOrigin origin) {
    tables_ = std::move(tables);
    origin_ = std::move(origin);
    undo_.clear();
    emit QuestionsReset();
    emit ConfigChanged();
    emit Modified(false);
}

// Marks the current undo index as clean after a save; if the clean state changes, cleanChanged
// turns it into Modified(false).
void BankDocument::SetOrigin(DocumentOrigin origin) {
    origin_ = std::move(origin);
    undo_.setClean();
}

int BankDocument::QuestionCount() const {
    const db::WriteTable* table = Shiti(tables_);
    return table ? static_cast<int>(table->rows.size()) : 0;
}

// An empty value for a row out of range, a missing table or a missing column, so callers cannot
// tell an empty cell from no cell.
db::WriteValue BankDocument::QuestionCell(int row, QuestionField field) const {
    const db::WriteTable* table = Shiti(tables_);
    if (!table || row < 0 || row >= QuestionCount())
        return {};
    const int column = ColumnIndex(*table, ColumnName(field));
    return column < 0
               ? db::WriteValue{}
               : table->rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Through IntegerOf, an empty or text id reads as 0; the 64-bit value is cast to 32 bits.
std::int32_t BankDocument::QuestionId(int row) const {
    return static_cast<std::int32_t>(IntegerOf(QuestionCell(row, QuestionField::Id)));
}

// Scans from the top and returns the first match, so with a duplicated id the later rows are never
// found; -1 when no row has the id.
int BankDocument::RowOfId(std::int32_t id) const {
    for (int row = 0; row < QuestionCount(); ++row)
        if (QuestionId(row) == id)
            return row;
    return -1;
}

// One past the largest id and at least 1: ids 3, 7 and 5 give 8, an empty table gives 1; gaps left
// by deletions are not reused.
std::int32_t BankDocument::NextFreeId() const {
    std::int32_t largest = 0;
    for (int row = 0; row < QuestionCount(); ++row)
        largest = std::max(largest, QuestionId(row));
    return largest + 1;
}

// A row out of range is ignored without an undo entry; cells whose column is missing are skipped,
// and one undo entry covers all the cells together.
void BankDocument::SetQuestionCells(
    int row, const std::vector<std::pair<QuestionField, db::WriteValue>>& cells,
    const QString& what) {
    db::WriteTable* table = Shiti(tables_);
    if (!table || row < 0 || row >= QuestionCount())
        return;
    db::BankTables before = tables_;
    for (const auto& [field, value] : cells) {
        const int column = ColumnIndex(*table, ColumnName(field));
        if (column >= 0)
            table->rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
    }
    undo_.push(new DocumentEdit(*this, std::move(before), what));
    emit QuestionChanged(row);
}

// Id, type, answer 0 and explainid equal to the id are filled in, the other cells stay empty;
// returns the new last row, or -1 without a question table.
int BankDocument::AddQuestion(std::int32_t type) {
    db::WriteTable* table = Shiti(tables_);
    if (!table)
        return -1;
    db::BankTables before = tables_;
    std::vector<db::WriteValue> values(table->columns.size());
    const std::int32_t id = NextFreeId();
    auto set = [&](QuestionField field, db::WriteValue value) {
        const int column = ColumnIndex(*table, ColumnName(field));
        if (column >= 0)
            values[static_cast<std::size_t>(column)] = std::move(value);
    };
    set(QuestionField::Id, std::int64_t{id});
    set(QuestionField::Type, std::int64_t{type});
    set(QuestionField::Answer, std::int64_t{0});
    set(QuestionField::ExplainId, std::int64_t{id});
    // Type 0 gets two fixed option texts in A and B.
    if (type == 0) {
        set(QuestionField::A, std::string("正确"));
        set(QuestionField::B, std::string("错误"));
    }
    table->rows.push_back(std::move(values));
    const int row = QuestionCount() - 1;
    undo_.push(new DocumentEdit(*this, std::move(before), tr("New question")));
    emit QuestionsInserted(row, row);
    return row;
}

// The copy goes right below its source and takes NextFreeId, read before the insert; every other
// cell, explainid included, is copied unchanged.
int BankDocument::DuplicateQuestion(int row) {
    db::WriteTable* table = Shiti(tables_);
    if (!table || row < 0 || row >= QuestionCount())
        return -1;
    db::BankTables before = tables_;
    auto copy = table->rows[static_cast<std::size_t>(row)];
    const int column = ColumnIndex(*table, "id");
    if (column >= 0)
        copy[static_cast<std::size_t>(column)] = std::int64_t{NextFreeId()};
    table->rows.insert(table->rows.begin() + row + 1, std::move(copy));
    undo_.push(new DocumentEdit(*this, std::move(before), tr("Duplicate question")));
    emit QuestionsInserted(row + 1, row + 1);
    return row + 1;
}

// Erasing from the highest index down keeps the indices still to come valid: rows {1, 4} erase 4,
// then 1. A full reset is emitted because the rows need not be contiguous.
void BankDocument::DeleteQuestions(std::vector<int> rows) {
    db::WriteTable* table = Shiti(tables_);
    if (!table || rows.empty())
        return;
    db::BankTables before = tables_;
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
        table->rows.erase(table->rows.begin() + row);
    undo_.push(new DocumentEdit(*this, std::move(before), tr("Delete questions")));
    emit QuestionsReset();
}

// Only the first config row is read; a missing table, no rows or an unknown column give an empty
// value.
db::WriteValue BankDocument::ConfigCell(std::string_view column) const {
    const db::WriteTable* config = db::FindBankTable(tables_, tools::kConfigTable);
    if (!config || config->rows.empty())
        return {};
    const int index = ColumnIndex(*config, column);
    return index < 0 ? db::WriteValue{} : config->rows.front()[static_cast<std::size_t>(index)];
}

// When the table, its first row or the column is missing, nothing changes and no undo entry is
// pushed.
void BankDocument::SetConfigCell(std::string_view column, db::WriteValue value,
                                 const QString& what) {
    db::WriteTable* config = db::FindBankTable(tables_, tools::kConfigTable);
    if (!config || config->rows.empty())
        return;
    const int index = ColumnIndex(*config, column);
    if (index < 0)
        return;
    db::BankTables before = tables_;
    config->rows.front()[static_cast<std::size_t>(index)] = std::move(value);
    undo_.push(new DocumentEdit(*this, std::move(before), what));
    emit ConfigChanged();
}

bool BankDocument::IsModified() const {
    return !undo_.isClean();
}

// Reads into a local result and moves it out only on success, so a failed or cancelled read leaves
// `result` as it was.
bool ReadBank(const std::string& path, ReadResult& result, IoFailure& failure,
              const Progress& progress) {
    db::Connection connection;
    std::string error;
    if (!tools::OpenAccessFile(path, connection, error)) {
        failure.message = QString::fromStdString(error);
        return false;
    }
    ReadResult read;
    db::DbError db_error;
    bool cancelled = false;
    if (!db::ReadBankTables(connection, read.tables, db_error, [&](std::uint64_t rows) {
            // Progress gets the rows read so far and 0; a false return stops the read, and
            // `cancelled` lets the failure be reported as a stop. A null progress never cancels.
            cancelled = progress && !progress(rows, 0);
            return !cancelled;
        })) {
        failure.cancelled = cancelled;
        failure.message = QString::fromStdString(tools::DbErrorText(db_error));
        return false;
    }
    // The stamp taken after reading, for SaveBank to compare as `expected`.
    read.stamp = db::StampOfName(path);
    result = std::move(read);
    return true;
}

bool SaveBank(const std::string& path, const db::BankTables& tables,
              const std::optional<db::FileStamp>& expected, std::optional<db::FileStamp>& stamp,
              IoFailure& failure, const Progress&) {
    // With no expected stamp the file is written whatever is on disk; a differing stamp refuses
    // the write and sets changed_on_disk.
    if (expected && db::StampOfName(path) != expected) {
        failure.changed_on_disk = true;
        failure.message = QStringLiteral("The file changed on disk since it was opened.");
        return false;
    }
    db::WriteError error;
    if (!db::WriteJet4File(path, tables.tables, &error)) {
        failure.message = QStringLiteral("The bank could not be written.");
        return false;
    }
    // The new file's stamp, so the next save compares against what this save wrote.
    stamp = db::StampOfName(path);
    return true;
}

// Always fails with a message, leaving the tables and the list of notes as they were.
bool ImportCsvFolder(const std::string&, db::BankTables&, IoFailure& failure,
                     std::vector<QString>&) {
    failure.message = QStringLiteral("Importing is not built yet.");
    return false;
}

bool ExportCsvFolder(const db::BankTables&, const std::string&, IoFailure& failure) {
    failure.message = QStringLiteral("Exporting is not built yet.");
    return false;
}

// Only a few rules, enough to see the findings dock at work: an answer that names no
// option, and ids used twice.
std::vector<EditorFinding> FindBankProblems(const db::BankTables& tables, const std::string&) {
    // Only the question table is checked; without it there are no findings.
    std::vector<EditorFinding> found;
    const db::WriteTable* table = Shiti(tables);
    if (!table)
        return found;
    // Without an id column every id reads 0, so each row after the first is reported as using its
    // id twice.
    const int id_column = ColumnIndex(*table, "id");
    const int answer_column = ColumnIndex(*table, "answer");
    std::unordered_map<std::int64_t, int> seen;
    for (std::size_t row = 0; row < table->rows.size(); ++row) {
        const auto& values = table->rows[row];
        const std::int64_t id =
            id_column < 0 ? 0 : IntegerOf(values[static_cast<std::size_t>(id_column)]);
        // Both rules fill the same finding, sharing table, row and `where` (such as "id 12"), so
        // one row can give two findings.
        EditorFinding finding;
        finding.row = static_cast<int>(row);
        finding.finding.table = "shiti";
        finding.finding.where = "id " + std::to_string(id);
        if (answer_column >= 0 && IntegerOf(values[static_cast<std::size_t>(answer_column)]) == 0) {
            finding.finding.what = "the answer is 0";
            finding.finding.fix = "choose the answer";
            found.push_back(finding);
        }
        // The first row with an id is remembered; ids 5, 5, 5 give findings on the second and
        // third rows only.
        if (!seen.emplace(id, static_cast<int>(row)).second) {
            finding.finding.what = "the id is used twice";
            finding.finding.fix = "give the question a new id";
            found.push_back(finding);
        }
    }
    return found;
}

// The recovery store in memory: enough for the window's side to be tried; nothing survives
// the process.
namespace {
// One snapshot per entry file, holding its own copy of the tables and origin.
struct StoredRecovery {
    RecoveryEntry entry;
    db::BankTables tables;
    DocumentOrigin origin;
};
// Function-local statics made on first use; each store function holds this lock for its whole
// body, so calls from different threads take turns.
std::mutex& StoreLock() {
    static std::mutex lock;
    return lock;
}
std::vector<StoredRecovery>& Store() {
    static std::vector<StoredRecovery> store;
    return store;
}
}  // namespace

std::optional<RecoveryEntry> WriteRecovery(const db::BankTables& tables,
                                           const DocumentOrigin& origin) {
    const std::lock_guard<std::mutex> hold(StoreLock());
    // The key is "memory:" plus the origin path, so a second write for the same path replaces the
    // older snapshot instead of adding one.
    RecoveryEntry entry{QStringLiteral("memory:") + QString::fromStdString(origin.path),
                        QString::fromStdString(origin.path), QDateTime::currentDateTime()};
    auto& store = Store();
    std::erase_if(store,
                  [&](const StoredRecovery& stored) { return stored.entry.file == entry.file; });
    store.push_back({entry, tables, origin});
    return entry;
}

// Oldest first, since each rewrite erases its entry and appends it again.
std::vector<RecoveryEntry> FindRecoveries() {
    const std::lock_guard<std::mutex> hold(StoreLock());
    std::vector<RecoveryEntry> found;
    for (const StoredRecovery& stored : Store())
        found.push_back(stored.entry);
    return found;
}

// Copies the snapshot out and leaves it stored; fails with a message once the entry was discarded.
bool LoadRecovery(const RecoveryEntry& entry, db::BankTables& tables, DocumentOrigin& origin,
                  QString& error) {
    const std::lock_guard<std::mutex> hold(StoreLock());
    for (const StoredRecovery& stored : Store())
        if (stored.entry.file == entry.file) {
            tables = stored.tables;
            origin = stored.origin;
            return true;
        }
    error = QStringLiteral("The recovery file is gone.");
    return false;
}

// Removes by file key; an entry not in the store is ignored.
void DiscardRecovery(const RecoveryEntry& entry) {
    const std::lock_guard<std::mutex> hold(StoreLock());
    std::erase_if(Store(),
                  [&](const StoredRecovery& stored) { return stored.entry.file == entry.file; });
}

}  // namespace mx::editor
