/*
 * Holds a bank's tables in memory and makes every change to them an undoable step on a QUndoStack.
 * Each edit method works out DocumentEdit steps (add a table, add a column, set cells, insert or
 * remove rows) against the tables as they stand, and pushes them; the push runs redo, which
 * applies the steps and emits the signals that views listen to. FindColumns locates the question
 * and config tables by name, ignoring ASCII case, and the column of each question field; every
 * step that can move them runs it again. An id index and a shared snapshot are cached, and each
 * change marks them stale.
 */
#include "bank_document.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

#include "bank_schema.h"
#include "core/ascii_case.h"

namespace mx::editor {
namespace {

// FieldIndex turns each field into a position in field_columns_, which the constructor sizes to
// the length of this array, so each field's value must be below that length.
constexpr QuestionField kFields[] = {
    QuestionField::Id,      QuestionField::Type,     QuestionField::Title, QuestionField::A,
    QuestionField::B,       QuestionField::C,        QuestionField::D,     QuestionField::Answer,
    QuestionField::Picture, QuestionField::ExplainId};

// The title a new bank's exam window shows until the teacher names it.
constexpr const char* kNewBankTitle = "模拟考试";

std::size_t FieldIndex(QuestionField field) {
    return static_cast<std::size_t>(field);
}

// Gives the first column whose name matches ignoring ASCII case, so "ID" finds "id"; -1 when none
// does.
int FindColumn(const db::WriteTable& table, std::string_view name) {
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (SameIgnoringAsciiCase(table.columns[c].name, name))
            return static_cast<int>(c);
    return -1;
}

bool IsTextType(db::WriteType type) {
    return type == db::WriteType::Text || type == db::WriteType::Memo;
}

// A whole number as a value of a column of `type`, as the reader gives it back from the
// file, so that a saved and read bank equals the document.
db::WriteValue NumberFor(std::int64_t number, db::WriteType type) {
    // For example, id 7 becomes "7" in a Text or Memo column, 7.0 in a Double or DateTime column,
    // and stays the integer 7 in any other column.
    if (IsTextType(type))
        return std::to_string(number);
    if (type == db::WriteType::Double || type == db::WriteType::DateTime)
        return static_cast<double>(number);
    return number;
}

// Text goes only into Text or Memo columns; in a column of any other type the cell stays NULL.
db::WriteValue TextFor(const char* text, db::WriteType type) {
    if (IsTextType(type))
        return std::string(text);
    return std::monostate{};
}

// The column the bank tool builds for `name` (in `columns`), else a text column.
db::WriteColumn ColumnFor(const std::vector<db::WriteColumn>& columns, std::string_view name) {
    for (const db::WriteColumn& column : columns)
        if (SameIgnoringAsciiCase(column.name, name))
            return column;
    return db::WriteColumn{std::string(name), db::WriteType::Text, 255};
}

// The cells of a new question of `type`, so that the only findings it has are its empty
// texts: a true/false question shows the captions the exam's judgement buttons carry and
// counts 1 (正确) as right; a choice question's answer names options that exist.
db::WriteValue NewQuestionCell(QuestionField field, std::int32_t id, std::int32_t type,
                               db::WriteType column_type) {
    // For example, type 0 gives A 正确, B 错误 and answer 1; type 2 gives answer 12; any other type
    // gives answer 1 and NULL options. Title, C, D and Picture are always NULL.
    switch (field) {
        case QuestionField::Id:
            return NumberFor(id, column_type);
        case QuestionField::Type:
            return NumberFor(type, column_type);
        case QuestionField::A:
            return type == 0 ? TextFor("正确", column_type) : db::WriteValue{};
        case QuestionField::B:
            return type == 0 ? TextFor("错误", column_type) : db::WriteValue{};
        case QuestionField::Answer:
            return NumberFor(type == 2 ? 12 : 1, column_type);
        case QuestionField::ExplainId:
            return NumberFor(0, column_type);
        case QuestionField::Title:
        case QuestionField::C:
        case QuestionField::D:
        case QuestionField::Picture:
            break;
    }
    return std::monostate{};
}

// 0 stands for "no id": an integer outside the 32-bit range, a double that is not finite, not
// whole or out of range, text and NULL all give 0. For example, 3.0 gives 3 and 3.5 gives 0.
std::int32_t IdOfValue(const db::WriteValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        if (*integer >= std::numeric_limits<std::int32_t>::min() &&
            *integer <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(*integer);
        return 0;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        if (std::isfinite(*real) && *real == std::floor(*real) &&
            *real >= std::numeric_limits<std::int32_t>::min() &&
            *real <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(*real);
    }
    return 0;
}

// Rows at ascending positions as runs of neighbours: (first, last) pairs.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& positions) {
    // For example, {2, 3, 4, 7} gives (2, 4) and (7, 7). A position repeated in the input starts a
    // new run.
    std::vector<std::pair<int, int>> runs;
    for (const int position : positions) {
        if (!runs.empty() && runs.back().second + 1 == position)
            runs.back().second = position;
        else
            runs.emplace_back(position, position);
    }
    return runs;
}

}  // namespace

// The column name in the question table for each field; "" only for a value outside the enum.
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

// One undo step: a list of changes to the tables, each holding what was there before and
// what is there after, so that undo and redo put back exactly the earlier rows (NULL and
// "" kept apart, rows in their places) and nothing is ever worked out again.
class DocumentEdit : public QUndoCommand {
  public:
    struct AddTable {
        db::WriteTable table;  // columns only: rows come in their own steps
    };
    struct AddColumn {
        int table = 0;
        db::WriteColumn column;  // appended after the table's last column
    };
    struct Cell {
        int column = 0;
        db::WriteValue before;
        db::WriteValue after;
    };
    struct Cells {
        int table = 0;
        int row = 0;
        std::vector<Cell> cells;
    };
    struct Rows {
        int table = 0;
        bool insert = true;
        // Positions ascending, as they are while the rows are in the table.
        std::vector<std::pair<int, std::vector<db::WriteValue>>> rows;
    };
    // Worked out against the tables as they stand before any is applied: a step's table
    // index and column positions count the tables and columns earlier steps add.
    using Step = std::variant<AddTable, AddColumn, Cells, Rows>;

    // The command keeps a reference to the document, whose own undo stack owns the command.
    DocumentEdit(BankDocument& document, const QString& what, std::vector<Step> steps)
        : QUndoCommand(what), document_(document), steps_(std::move(steps)) {}

    // Resetting the snapshot first makes the next Snapshot copy the changed tables. Steps run in
    // order here and in reverse in undo, so a column or table that a step adds is removed only
    // after the later steps that used it have been undone.
    void redo() override {
        document_.snapshot_.reset();
        for (Step& step : steps_)
            std::visit([this](auto& s) { Apply(s, true); }, step);
    }
    void undo() override {
        document_.snapshot_.reset();
        for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
            std::visit([this](auto& s) { Apply(s, false); }, *step);
    }

  private:
    // Undo pops the last table, which is the one this step pushed as long as steps are undone in
    // stack order. Table indices can change, so the columns are found again.
    void Apply(AddTable& step, bool forward) {
        auto& tables = document_.tables_.tables;
        if (forward)
            tables.push_back(step.table);
        else
            tables.pop_back();
        document_.FindColumns();
        emit document_.ConfigChanged();
    }

    // Every row gets a NULL cell so that rows stay as wide as the column list; undo pops the last
    // column and the last cell of each row, which holds because the column was appended.
    void Apply(AddColumn& step, bool forward) {
        db::WriteTable& table = document_.tables_.tables[static_cast<std::size_t>(step.table)];
        if (forward) {
            table.columns.push_back(step.column);
            for (auto& row : table.rows)
                row.emplace_back();
        } else {
            table.columns.pop_back();
            for (auto& row : table.rows)
                row.pop_back();
        }
        document_.FindColumns();
        document_.IdsChanged();
        if (step.table == document_.config_table_)
            emit document_.ConfigChanged();
    }

    // Writing into the id column marks the id index stale; the signals name the row so a view
    // refreshes just that question.
    void Apply(Cells& step, bool forward) {
        auto& row = document_.tables_.tables[static_cast<std::size_t>(step.table)]
                        .rows[static_cast<std::size_t>(step.row)];
        const int id_column = document_.field_columns_[FieldIndex(QuestionField::Id)];
        for (const Cell& cell : step.cells) {
            row[static_cast<std::size_t>(cell.column)] = forward ? cell.after : cell.before;
            if (step.table == document_.question_table_ && cell.column == id_column)
                document_.IdsChanged();
        }
        if (step.table == document_.question_table_)
            emit document_.QuestionChanged(step.row);
        if (step.table == document_.config_table_)
            emit document_.ConfigChanged();
    }

    // step.insert == forward means the rows go in: the redo of an insertion or the undo of a
    // removal. For example, rows 2, 3 and 7 removed form runs (2, 3) and (7, 7): 7 is erased
    // first, then 2 to 3. Putting them back inserts 2 to 3 first, so that 7 lands at 7 again.
    void Apply(Rows& step, bool forward) {
        auto& rows = document_.tables_.tables[static_cast<std::size_t>(step.table)].rows;
        const bool questions = step.table == document_.question_table_;
        std::vector<int> positions;
        for (const auto& [position, row] : step.rows)
            positions.push_back(position);
        const auto runs = Runs(positions);
        if (step.insert == forward) {
            // Inserted from the first run on: each run's positions are final once the runs
            // before it are in.
            std::size_t next = 0;
            // next walks step.rows in the same ascending order the runs cover, so each run takes
            // its own rows.
            for (const auto& [first, last] : runs) {
                if (questions)
                    emit document_.QuestionsAboutToBeInserted(first, last);
                std::vector<std::vector<db::WriteValue>> run;
                // The rows are copied, not moved, out of the step, so it still holds them for the
                // next undo or redo.
                for (int r = first; r <= last; ++r)
                    run.push_back(step.rows[next++].second);
                rows.insert(rows.begin() + first, std::make_move_iterator(run.begin()),
                            std::make_move_iterator(run.end()));
                document_.IdsChanged();
                if (questions)
                    emit document_.QuestionsInserted(first, last);
            }
        } else {
            // Removed from the last run back, so that each run's positions still hold.
            for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                if (questions)
                    emit document_.QuestionsAboutToBeRemoved(run->first, run->second);
                rows.erase(rows.begin() + run->first, rows.begin() + run->second + 1);
                document_.IdsChanged();
                if (questions)
                    emit document_.QuestionsRemoved(run->first, run->second);
            }
        }
        if (step.table == document_.config_table_)
            emit document_.ConfigChanged();
    }

    BankDocument& document_;
    std::vector<Step> steps_;
};

namespace {

// A step that gives the table `table_index` (counting tables that earlier steps add) the
// column `name` if `columns`, its columns after the earlier steps, lack it; the column's index.
int EnsureColumn(int table_index, const std::vector<db::WriteColumn>& known, std::string_view name,
                 std::vector<DocumentEdit::Step>& steps, std::vector<db::WriteColumn>& columns) {
    // Looks in `columns`, which includes what earlier steps add, not in the table as it stands. A
    // missing column takes its type from `known`, else Text 255, and is appended both as a step
    // and to `columns`, so its index is the new last one.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (SameIgnoringAsciiCase(columns[c].name, name))
            return static_cast<int>(c);
    const db::WriteColumn column = ColumnFor(known, name);
    steps.emplace_back(DocumentEdit::AddColumn{table_index, column});
    columns.push_back(column);
    return static_cast<int>(columns.size()) - 1;
}

}  // namespace

// Every field column stays -1 until FindColumns has run; Modified reports whether the stack has
// left its clean state.
BankDocument::BankDocument(QObject* parent) : QObject(parent) {
    field_columns_.assign(std::size(kFields), -1);
    connect(&undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit Modified(!clean); });
}

BankDocument::~BankDocument() {
    // The stack clears itself as it goes; no one hears of that from a document going away.
    disconnect(&undo_, nullptr, this, nullptr);
}

// The first table of each name wins. Without a question table, every field column is -1, so every
// question accessor gives empty values.
void BankDocument::FindColumns() {
    question_table_ = -1;
    config_table_ = -1;
    for (std::size_t t = 0; t < tables_.tables.size(); ++t) {
        const std::string& name = tables_.tables[t].name;
        if (question_table_ < 0 && SameIgnoringAsciiCase(name, tools::kQuestionTable))
            question_table_ = static_cast<int>(t);
        if (config_table_ < 0 && SameIgnoringAsciiCase(name, tools::kConfigTable))
            config_table_ = static_cast<int>(t);
    }
    for (const QuestionField field : kFields) {
        field_columns_[FieldIndex(field)] =
            question_table_ < 0
                ? -1
                : FindColumn(tables_.tables[static_cast<std::size_t>(question_table_)],
                             ColumnName(field));
    }
}

// The config table gets one row with only ksmode and the title set, and the question table gets
// none; Reset makes the new bank count as unmodified.
void BankDocument::ResetToNew(const std::string& ksmode) {
    db::BankTables tables;
    db::WriteTable config{tools::kConfigTable, tools::ConfigColumns(), {}};
    std::vector<db::WriteValue> row(config.columns.size());
    for (std::size_t c = 0; c < config.columns.size(); ++c) {
        if (SameIgnoringAsciiCase(config.columns[c].name, "ksmode"))
            row[c] = ksmode;
        else if (SameIgnoringAsciiCase(config.columns[c].name, "title"))
            row[c] = std::string(kNewBankTitle);
    }
    config.rows.push_back(std::move(row));
    tables.tables.push_back(std::move(config));
    tables.tables.push_back(db::WriteTable{tools::kQuestionTable, tools::QuestionColumns(), {}});
    Reset(std::move(tables), DocumentOrigin{});
}

// One copy serves every caller until the next change resets snapshot_. It is const and shared, so
// a holder keeps the tables as they were even after later edits.
std::shared_ptr<const db::BankTables> BankDocument::Snapshot() const {
    if (!snapshot_)
        snapshot_ = std::make_shared<const db::BankTables>(tables_);
    return snapshot_;
}

// QuestionsAboutToBeReset goes out before anything changes, so listeners can still read the old
// rows.
void BankDocument::Reset(db::BankTables tables, DocumentOrigin origin) {
    emit QuestionsAboutToBeReset();
    // The commands go first: they refer to rows of the tables being replaced. Clearing an
    // empty stack leaves it as it was, which after ResetUnsaved is "modified".
    undo_.clear();
    if (!undo_.isClean())
        undo_.setClean();
    tables_ = std::move(tables);
    snapshot_.reset();
    origin_ = std::move(origin);
    FindColumns();
    IdsChanged();
    emit QuestionsReset();
    emit ConfigChanged();
}

// resetClean leaves the stack with no clean state, so the document counts as modified until
// MarkSaved, even though it has no undo steps.
void BankDocument::ResetUnsaved(db::BankTables tables, DocumentOrigin origin) {
    Reset(std::move(tables), std::move(origin));
    undo_.resetClean();
}

void BankDocument::SetOrigin(DocumentOrigin origin) {
    origin_ = std::move(origin);
}

// The current place in the stack becomes clean; cleanChanged then carries Modified(false).
void BankDocument::MarkSaved(DocumentOrigin origin) {
    origin_ = std::move(origin);
    undo_.setClean();
}

int BankDocument::QuestionCount() const {
    return question_table_ < 0
               ? 0
               : static_cast<int>(
                     tables_.tables[static_cast<std::size_t>(question_table_)].rows.size());
}

// nullptr for a row out of range or when there is no question table; the pointer holds only until
// the next change to the rows.
const std::vector<db::WriteValue>* BankDocument::QuestionRow(int row) const {
    if (row < 0 || row >= QuestionCount())
        return nullptr;
    return &tables_.tables[static_cast<std::size_t>(question_table_)]
                .rows[static_cast<std::size_t>(row)];
}

// NULL both for a missing row or column and for a NULL cell; a caller cannot tell these apart.
db::WriteValue BankDocument::QuestionCell(int row, QuestionField field) const {
    const auto* cells = QuestionRow(row);
    const int column = field_columns_[FieldIndex(field)];
    if (cells == nullptr || column < 0)
        return std::monostate{};
    return (*cells)[static_cast<std::size_t>(column)];
}

std::int32_t BankDocument::QuestionId(int row) const {
    const auto* cells = QuestionRow(row);
    const int column = field_columns_[FieldIndex(QuestionField::Id)];
    if (cells == nullptr || column < 0)
        return 0;
    return IdOfValue((*cells)[static_cast<std::size_t>(column)]);
}

// Const, but it fills the cached index, and only when IdsChanged has marked it stale. Rows with id
// 0 are skipped. For a duplicated id, emplace keeps the first row. largest_id_ starts at 0, so
// negative ids never raise it.
void BankDocument::IndexIds() const {
    if (ids_current_)
        return;
    row_of_id_.clear();
    largest_id_ = 0;
    const int count = QuestionCount();
    row_of_id_.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        const std::int32_t id = QuestionId(row);
        if (id == 0)
            continue;
        row_of_id_.emplace(id, row);  // the first row of an id used twice
        largest_id_ = std::max(largest_id_, id);
    }
    ids_current_ = true;
}

int BankDocument::RowOfId(std::int32_t id) const {
    IndexIds();
    const auto found = row_of_id_.find(id);
    return found == row_of_id_.end() ? -1 : found->second;
}

// For example, ids 1, 2 and 5 give 6, and a bank with no ids gives 1. Only when the largest id is
// the 32-bit maximum does it scan from 1 for a gap, and 0 means none was found.
std::int32_t BankDocument::NextFreeId() const {
    IndexIds();
    if (largest_id_ < std::numeric_limits<std::int32_t>::max())
        return largest_id_ + 1;
    // Every id up to the largest a Long holds cannot be taken: find a gap.
    for (std::int32_t id = 1; id < std::numeric_limits<std::int32_t>::max(); ++id)
        if (row_of_id_.find(id) == row_of_id_.end())
            return id;
    return 0;
}

// A field whose column the table lacks gets the column added as a step first; its old value counts
// as NULL.
void BankDocument::SetQuestionCells(
    int row, const std::vector<std::pair<QuestionField, db::WriteValue>>& cells,
    const QString& what) {
    const auto* current = QuestionRow(row);
    if (current == nullptr)
        return;
    const db::WriteTable& table = tables_.tables[static_cast<std::size_t>(question_table_)];
    std::vector<DocumentEdit::Step> steps;
    std::vector<db::WriteColumn> columns = table.columns;
    DocumentEdit::Cells change{question_table_, row, {}};
    for (const auto& [field, value] : cells) {
        const int column = EnsureColumn(question_table_, tools::QuestionColumns(),
                                        ColumnName(field), steps, columns);
        // Only a column just added can lie beyond the row's cells.
        const db::WriteValue before = static_cast<std::size_t>(column) < current->size()
                                          ? (*current)[static_cast<std::size_t>(column)]
                                          : db::WriteValue{};
        // A field named twice takes its last value.
        auto same = std::find_if(change.cells.begin(), change.cells.end(),
                                 [&](const DocumentEdit::Cell& c) { return c.column == column; });
        if (same != change.cells.end())
            same->after = value;
        else
            change.cells.push_back({column, before, value});
    }
    // Cells left unchanged are dropped. If nothing changes and no column was needed, nothing is
    // pushed, so the undo stack gains no empty step. A column that had to be added is still pushed
    // even when no value changes.
    std::erase_if(change.cells,
                  [](const DocumentEdit::Cell& cell) { return cell.before == cell.after; });
    if (change.cells.empty() && steps.empty())
        return;
    if (!change.cells.empty())
        steps.emplace_back(std::move(change));
    undo_.push(new DocumentEdit(*this, what, std::move(steps)));
}

// Without a question table, the steps first add one with the tool's columns. The new row always
// goes at the end, and its index is returned.
int BankDocument::AddQuestion(std::int32_t type) {
    std::vector<DocumentEdit::Step> steps;
    int table_index = question_table_;
    std::vector<db::WriteColumn> columns;
    const db::WriteTable* table = nullptr;
    if (table_index < 0) {
        table_index = static_cast<int>(tables_.tables.size());
        steps.emplace_back(DocumentEdit::AddTable{
            db::WriteTable{tools::kQuestionTable, tools::QuestionColumns(), {}}});
        columns = tools::QuestionColumns();
    } else {
        table = &tables_.tables[static_cast<std::size_t>(table_index)];
        columns = table->columns;
    }
    const std::int32_t id = NextFreeId();
    std::vector<db::WriteValue> cells(columns.size());
    for (const QuestionField field : kFields) {
        const int column =
            EnsureColumn(table_index, tools::QuestionColumns(), ColumnName(field), steps, columns);
        // A column just added gets a slot in the new row before its cell is written.
        cells.resize(columns.size());
        const auto at = static_cast<std::size_t>(column);
        cells[at] = NewQuestionCell(field, id, type, columns[at].type);
    }
    const int row = table ? static_cast<int>(table->rows.size()) : 0;
    steps.emplace_back(DocumentEdit::Rows{table_index, true, {{row, std::move(cells)}}});
    undo_.push(new DocumentEdit(*this, tr("Add question"), std::move(steps)));
    return row;
}

// The copy goes directly below the original, with the next free id written in the id column's own
// type; the original is left as it is.
int BankDocument::DuplicateQuestion(int row) {
    const auto* current = QuestionRow(row);
    if (current == nullptr)
        return -1;
    const db::WriteTable& table = tables_.tables[static_cast<std::size_t>(question_table_)];
    std::vector<DocumentEdit::Step> steps;
    std::vector<db::WriteColumn> columns = table.columns;
    const int id_column = EnsureColumn(question_table_, tools::QuestionColumns(),
                                       ColumnName(QuestionField::Id), steps, columns);
    std::vector<db::WriteValue> copy = *current;
    copy.resize(columns.size());
    const auto at = static_cast<std::size_t>(id_column);
    copy[at] = NumberFor(NextFreeId(), columns[at].type);
    steps.emplace_back(DocumentEdit::Rows{question_table_, true, {{row + 1, std::move(copy)}}});
    undo_.push(new DocumentEdit(*this, tr("Duplicate question"), std::move(steps)));
    return row + 1;
}

// Sorting, removing duplicates and dropping rows that do not exist give the Rows step the
// ascending, distinct positions it needs. For example, {5, 2, 5, 99} in a bank of ten questions
// gives {2, 5}.
void BankDocument::DeleteQuestions(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return QuestionRow(row) == nullptr; });
    if (rows.empty())
        return;
    DocumentEdit::Rows removal{question_table_, false, {}};
    for (const int row : rows)
        removal.rows.emplace_back(row, *QuestionRow(row));
    // %n lets the translation choose the plural form for the count.
    const QString what = rows.size() == 1
                             ? tr("Delete question")
                             : tr("Delete %n questions", nullptr, static_cast<int>(rows.size()));
    undo_.push(new DocumentEdit(*this, what, {std::move(removal)}));
}

// Only the first config row is read; NULL when the table, the column or any row is missing.
db::WriteValue BankDocument::ConfigCell(std::string_view column) const {
    if (config_table_ < 0)
        return std::monostate{};
    const db::WriteTable& table = tables_.tables[static_cast<std::size_t>(config_table_)];
    const int at = FindColumn(table, column);
    if (at < 0 || table.rows.empty())
        return std::monostate{};
    return table.rows.front()[static_cast<std::size_t>(at)];
}

// Builds whatever is missing: the table, then the column, then, when there is no row, a first row
// holding only this value.
void BankDocument::SetConfigCell(std::string_view column, db::WriteValue value,
                                 const QString& what) {
    std::vector<DocumentEdit::Step> steps;
    int table_index = config_table_;
    std::vector<db::WriteColumn> columns;
    bool has_row = false;
    if (table_index < 0) {
        table_index = static_cast<int>(tables_.tables.size());
        steps.emplace_back(DocumentEdit::AddTable{
            db::WriteTable{tools::kConfigTable, tools::ConfigColumns(), {}}});
        columns = tools::ConfigColumns();
    } else {
        const db::WriteTable& table = tables_.tables[static_cast<std::size_t>(table_index)];
        columns = table.columns;
        has_row = !table.rows.empty();
    }
    const int at = EnsureColumn(table_index, tools::ConfigColumns(), column, steps, columns);
    const auto index = static_cast<std::size_t>(at);
    if (!has_row) {
        std::vector<db::WriteValue> row(columns.size());
        row[index] = std::move(value);
        steps.emplace_back(DocumentEdit::Rows{table_index, true, {{0, std::move(row)}}});
    } else {
        const auto& first = tables_.tables[static_cast<std::size_t>(table_index)].rows.front();
        db::WriteValue before = index < first.size() ? first[index] : db::WriteValue{};
        // An unchanged value pushes nothing, unless a column had to be added.
        if (before == value && steps.empty())
            return;
        steps.emplace_back(
            DocumentEdit::Cells{table_index, 0, {{at, std::move(before), std::move(value)}}});
    }
    undo_.push(new DocumentEdit(*this, what, std::move(steps)));
}

// Follows the undo stack's clean state, which MarkSaved, Reset and ResetUnsaved set.
bool BankDocument::IsModified() const {
    return !undo_.isClean();
}

}  // namespace mx::editor
