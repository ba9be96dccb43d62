#pragma once
// The bank being edited: every table of the file as the writer takes it (db::BankTables),
// with the question table and the config row reached by their columns' names. Every change
// is one step on the undo stack; the list, the form and the findings follow the signals.
#include <QObject>
#include <QUndoStack>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/bank_tables.h"
#include "db/file_stamp.h"

namespace mx::editor {

// The question table's columns the editor edits; other columns of the table are kept as
// they are.
enum class QuestionField { Id, Type, Title, A, B, C, D, Answer, Picture, ExplainId };

// The column name of a field in the question table ("id", "type", "title", "item1", ...).
const char* ColumnName(QuestionField field);

// Where the document came from: the file as it was when read (to tell, before saving,
// whether someone else changed it since), or nothing for a new bank.
struct DocumentOrigin {
    std::string path;                    // "" for a new, never saved bank
    std::optional<db::FileStamp> stamp;  // the file's stamp when it was read or last saved
};

class BankDocument : public QObject {
    Q_OBJECT
  public:
    explicit BankDocument(QObject* parent = nullptr);
    ~BankDocument() override;

    // A new bank of profile "km1" or "km4": the config row and no questions.
    void ResetToNew(const std::string& ksmode);
    // The contents of a file just read (or recovered); clears the undo stack.
    void Reset(db::BankTables tables, DocumentOrigin origin);
    // The same for work that was never saved (a recovered bank): the document counts as
    // modified until it is saved, though the undo stack is empty.
    void ResetUnsaved(db::BankTables tables, DocumentOrigin origin);

    const db::BankTables& Tables() const { return tables_; }
    // The tables as they stand now, as a copy that never changes afterwards, for work on
    // other threads (the checks, the recovery); one copy serves them all until the next edit.
    std::shared_ptr<const db::BankTables> Snapshot() const;
    const DocumentOrigin& Origin() const { return origin_; }
    void SetOrigin(DocumentOrigin origin);  // after Save / Save As
    // After a save of the document as it stands: the new origin, and the undo stack's
    // present state becomes the unmodified one.
    void MarkSaved(DocumentOrigin origin);

    // Questions, in the table's row order.
    int QuestionCount() const;
    db::WriteValue QuestionCell(int row, QuestionField field) const;
    // The id of a row (0 when NULL or not a whole number).
    std::int32_t QuestionId(int row) const;
    // The row of a question id, or -1.
    int RowOfId(std::int32_t id) const;
    // The next free id: one more than the largest, at least 1.
    std::int32_t NextFreeId() const;

    // Edits; each is one undo step named `what` (shown in the Edit menu). A field whose
    // column the table lacks gets the column (of the bank tool's type for it) in the same step.
    void SetQuestionCells(int row,
                          const std::vector<std::pair<QuestionField, db::WriteValue>>& cells,
                          const QString& what);
    // A new question of `type` with the next free id, after the last row; its row.
    int AddQuestion(std::int32_t type);
    // A copy of `row` with the next free id, right after it; its row.
    int DuplicateQuestion(int row);
    // Deletes the rows (any order, no repeats).
    void DeleteQuestions(std::vector<int> rows);

    // The config row's cells by column name (NULL when the table or column is missing).
    db::WriteValue ConfigCell(std::string_view column) const;
    // A missing config table, row or column (a bank built without explainbase) is added in
    // the same step; a column the bank tool does not know is added as a text column.
    void SetConfigCell(std::string_view column, db::WriteValue value, const QString& what);

    QUndoStack& UndoStack() { return undo_; }
    // Changed since read or last saved (the undo stack's clean state).
    bool IsModified() const;

  signals:
    // A list model calls beginResetModel, beginInsertRows or beginRemoveRows on the
    // "about to" signal and the matching end call on the one after. Rows removed or
    // inserted together in several runs come as one pair of signals per run, removals from
    // the last run to the first and insertions from the first to the last, so that the rows
    // each pair names are right at the time it comes.
    void QuestionsAboutToBeReset();
    void QuestionsReset();          // the whole table changed (Reset, New)
    void QuestionChanged(int row);  // cells of one row
    void QuestionsAboutToBeInserted(int first, int last);
    void QuestionsInserted(int first, int last);  // rows first..last are new
    void QuestionsAboutToBeRemoved(int first, int last);
    void QuestionsRemoved(int first, int last);  // rows first..last are gone
    void ConfigChanged();
    void Modified(bool modified);  // IsModified() changed

  private:
    friend class DocumentEdit;  // the undo commands (bank_document.cpp)

    // Where the question table and its edited columns are (-1 when missing), found again
    // whenever tables or columns come or go.
    void FindColumns();
    const std::vector<db::WriteValue>* QuestionRow(int row) const;
    void IdsChanged() { ids_current_ = false; }
    void IndexIds() const;

    db::BankTables tables_;
    mutable std::shared_ptr<const db::BankTables> snapshot_;  // null once the tables change
    DocumentOrigin origin_;
    QUndoStack undo_;
    int question_table_ = -1;
    int config_table_ = -1;
    std::vector<int> field_columns_;  // by QuestionField

    // RowOfId and NextFreeId on a bank of any size: built when first asked after a change.
    mutable bool ids_current_ = false;
    mutable std::unordered_map<std::int32_t, int> row_of_id_;
    mutable std::int32_t largest_id_ = 0;
};

}  // namespace mx::editor
