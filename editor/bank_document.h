#pragma once
// The bank being edited: every table of the file as the writer takes it (db::BankTables),
// with the question table and the config row reached by their columns' names. Every change
// is one step on the undo stack; the list, the form and the findings follow the signals.
#include <QObject>
#include <QUndoStack>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/bank_tables.h"
#include "db/file_stamp.h"

namespace mx::editor {

// The question table's columns the editor edits; other columns of the table are kept as
// they are.
enum class QuestionField { Id, Type, Title, A, B, C, D, Answer, Picture, ExplainId };

// The column name of a field in the question table ("id", "type", "title", "a", ...).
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

    const db::BankTables& Tables() const { return tables_; }
    const DocumentOrigin& Origin() const { return origin_; }
    void SetOrigin(DocumentOrigin origin);  // after Save / Save As

    // Questions, in the table's row order.
    int QuestionCount() const;
    db::WriteValue QuestionCell(int row, QuestionField field) const;
    // The id of a row (0 when NULL or not a whole number).
    std::int32_t QuestionId(int row) const;
    // The row of a question id, or -1.
    int RowOfId(std::int32_t id) const;
    // The next free id: one more than the largest, at least 1.
    std::int32_t NextFreeId() const;

    // Edits; each is one undo step named `what` (shown in the Edit menu).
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
    void SetConfigCell(std::string_view column, db::WriteValue value, const QString& what);

    QUndoStack& UndoStack() { return undo_; }
    // Changed since read or last saved (the undo stack's clean state).
    bool IsModified() const;

  signals:
    void QuestionsReset();                        // the whole table changed (Reset, New)
    void QuestionChanged(int row);                // cells of one row
    void QuestionsInserted(int first, int last);  // rows first..last are new
    void QuestionsRemoved(int first, int last);   // rows first..last are gone
    void ConfigChanged();
    void Modified(bool modified);  // IsModified() changed

  private:
    friend class DocumentEdit;  // the undo commands (bank_document.cpp)
    db::BankTables tables_;
    DocumentOrigin origin_;
    QUndoStack undo_;
};

}  // namespace mx::editor
