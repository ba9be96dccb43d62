#pragma once
// The question table as a list: one row per question in the table's order, computed from
// the document on demand, so that 200,000 questions cost no more than the rows on screen.
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace mx::editor {

class BankDocument;

class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        IdColumn,
        TypeColumn,
        TextColumn,
        AnswerColumn,
        PictureColumn,
        ExplainColumn,
        FindingColumn,
        ColumnCount
    };
    // A value of each column that sorts as the column means (numbers as numbers).
    static constexpr int kSortRole = Qt::UserRole + 1;

    explicit QuestionListModel(BankDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows with findings and what the first one says (for the mark's tooltip).
    void SetFindings(std::unordered_map<int, QString> first_finding_by_row);
    const BankDocument& Document() const { return document_; }

  private:
    BankDocument& document_;
    std::unordered_map<int, QString> findings_;
};

// How the window names a question type ("True/false", ...; the number for others).
QString TypeName(std::int64_t type);
// The answer as the list shows it: 正确/错误 for true/false, letters for choices.
QString AnswerText(std::int64_t type, std::int64_t answer);

// Sorting by any column and filtering by type and by text, over the list model.
class QuestionFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit QuestionFilterModel(QObject* parent = nullptr);
    // -1 for every type.
    void SetType(int type);
    // Questions whose id, text or options contain `text` (any letter case); "" for all.
    void SetText(const QString& text);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    // Runs `work` (a sort, or a filter change that sorts the rows it brings back) with the
    // keys of `column` read beforehand.
    void WithSortKeys(int column, const std::function<void()>& work);

    int type_ = -1;
    QString text_;
    // While sorting: each source row's key, read once, so that the comparisons (some 17 per
    // row for 200,000 rows) cost no call into the model. Numbers or case-folded texts.
    std::vector<qlonglong> number_keys_;
    std::vector<QString> text_keys_;
};

}  // namespace mx::editor
