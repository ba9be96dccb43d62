/*
 * Serves the question table to the views straight from the document, so each cell is read only
 * when a view asks for it. The list model mirrors every row change the document announces and
 * clears the per-row findings on a reset. The filter proxy over it hides rows by type and by text.
 * For each sort, it reads one key per source row before sorting and frees the keys afterwards, and
 * lessThan compares those keys instead of calling into the model. A filter change sorts again too,
 * because dynamic sorting is off.
 */
#include "question_list_model.h"

#include "bank_document.h"
#include "cell_values.h"
#include "engine/question_bank.h"

namespace mx::editor {
namespace {

// The list shows one line of the text; a long first line is cut well past the column's
// width, so that data() never copies a whole memo for a cell on screen.
constexpr qsizetype kShownTextChars = 200;

// A cell that holds no string shows as empty. Otherwise only the part before the first CR or LF is
// kept. At most 800 bytes of it are decoded, then cut to 200 characters: a 1000-character ASCII
// line decodes 800 and shows 200.
QString FirstLine(const db::WriteValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (!text)
        return {};
    std::string_view line(*text);
    line = line.substr(0, line.find_first_of("\r\n"));
    QString shown = QString::fromUtf8(line.data(), static_cast<qsizetype>(std::min<std::size_t>(
                                                       line.size(), 4 * kShownTextChars)));
    if (shown.size() > kShownTextChars)
        shown.truncate(kShownTextChars);
    return shown;
}

}  // namespace

// Types outside the three known ones show as their number, so a bank with an unexpected type code
// still lists it.
QString TypeName(std::int64_t type) {
    switch (type) {
        case kTrueFalse:
            return QuestionListModel::tr("True/false");
        case kSingleChoice:
            return QuestionListModel::tr("Single choice");
        case kMultipleChoice:
            return QuestionListModel::tr("Multiple choice");
        default:
            return QString::number(type);
    }
}

// For true/false only 1 and 2 have words; any other code gives an empty cell. Choice types are
// formatted by AnswerLetters.
QString AnswerText(std::int64_t type, std::int64_t answer) {
    if (type == kTrueFalse)
        return answer == 1   ? QStringLiteral("正确")
               : answer == 2 ? QStringLiteral("错误")
                             : QString();
    return QString::fromStdString(AnswerLetters(static_cast<AnswerCode>(answer)));
}

// Findings are keyed by row, so a reset drops them before the rows are replaced.
QuestionListModel::QuestionListModel(BankDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    // Each change is announced before it is made and told when it is done, as the view and
    // the sorting proxy need.
    connect(&document_, &BankDocument::QuestionsAboutToBeReset, this, [this] {
        beginResetModel();
        findings_.clear();
    });
    connect(&document_, &BankDocument::QuestionsReset, this, [this] { endResetModel(); });
    // One question changed: every column of that row is repainted, since any field may feed any
    // column.
    connect(&document_, &BankDocument::QuestionChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
    connect(&document_, &BankDocument::QuestionsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&document_, &BankDocument::QuestionsInserted, this, [this] { endInsertRows(); });
    connect(&document_, &BankDocument::QuestionsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&document_, &BankDocument::QuestionsRemoved, this, [this] { endRemoveRows(); });
}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : document_.QuestionCount();
}

int QuestionListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Rows past the document's count give nothing, so a view asking during a change never reads
// outside the table.
QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= document_.QuestionCount())
        return {};
    const int row = index.row();
    // The sort role gives numbers for the id, type, explanation and finding columns, so that 9
    // sorts before 10. A missing id or explanation sorts as 0 and a missing type as -1.
    const bool sorting = role == kSortRole;
    // The finding's text is only given as the tooltip of the mark's column; rows without a finding
    // have no tooltip.
    if (role == Qt::ToolTipRole && index.column() == FindingColumn) {
        const auto found = findings_.find(row);
        return found == findings_.end() ? QVariant() : QVariant(found->second);
    }
    if (role == Qt::TextAlignmentRole) {
        const int column = index.column();
        if (column == IdColumn || column == ExplainColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // Any role other than display, sort and accessible text gets nothing below.
    if (role != Qt::DisplayRole && !sorting && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
        case IdColumn: {
            const auto id = IntegerOf(document_.QuestionCell(row, QuestionField::Id));
            if (sorting)
                return QVariant::fromValue<qlonglong>(id.value_or(0));
            return id ? QVariant(QString::number(*id)) : QVariant();
        }
        case TypeColumn: {
            const auto type = IntegerOf(document_.QuestionCell(row, QuestionField::Type));
            if (sorting)
                return QVariant::fromValue<qlonglong>(type.value_or(-1));
            return type ? TypeName(*type) : QString();
        }
        case TextColumn:
            return FirstLine(document_.QuestionCell(row, QuestionField::Title));
        case AnswerColumn:
            return AnswerText(IntegerOr0(document_.QuestionCell(row, QuestionField::Type)),
                              IntegerOr0(document_.QuestionCell(row, QuestionField::Answer)));
        case PictureColumn:
            return TextOf(document_.QuestionCell(row, QuestionField::Picture));
        case ExplainColumn: {
            const auto id = IntegerOf(document_.QuestionCell(row, QuestionField::ExplainId));
            if (sorting)
                return QVariant::fromValue<qlonglong>(id.value_or(0));
            return id ? QVariant(QString::number(*id)) : QVariant();
        }
        // For sorting, rows with a finding count as 1 and rows without as 0, so they group
        // together.
        case FindingColumn: {
            const bool found = findings_.count(row) != 0;
            if (sorting)
                return found ? 1 : 0;
            if (!found)
                return {};
            // A screen reader reads the words, the eye sees the mark.
            return role == Qt::AccessibleTextRole ? tr("Has a finding") : QStringLiteral("⚠");
        }
        default:
            return {};
    }
}

// Vertical headers and other roles fall back to the base class. The finding column is headed by a
// bare mark, with its name as the tooltip.
QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case IdColumn:
            return tr("Id");
        case TypeColumn:
            return tr("Type");
        case TextColumn:
            return tr("Question");
        case AnswerColumn:
            return tr("Answer");
        case PictureColumn:
            return tr("Picture");
        case ExplainColumn:
            return tr("Explanation");
        case FindingColumn:
            return role == Qt::ToolTipRole ? tr("Findings") : QStringLiteral("!");
        default:
            return {};
    }
}

// The whole finding column is repainted, since rows may both gain and lose a mark. It is skipped
// on an empty table, where index(-1, ...) would not be valid.
void QuestionListModel::SetFindings(std::unordered_map<int, QString> first_finding_by_row) {
    findings_ = std::move(first_finding_by_row);
    if (rowCount() > 0)
        emit dataChanged(index(0, FindingColumn), index(rowCount() - 1, FindingColumn));
}

// Sorting uses the model's sort role, so number columns compare as numbers and text compares
// regardless of letter case.
QuestionFilterModel::QuestionFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(QuestionListModel::kSortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Inserting rows keeps them where they are until the user sorts again, so that a new
    // question stays under the cursor.
    setDynamicSortFilter(false);
}

// An unchanged filter returns early, which avoids reading every row's keys and filtering again.
void QuestionFilterModel::SetType(int type) {
    if (type == type_)
        return;
    type_ = type;
    // Sorting is not dynamic (a new question stays where it was put), so a filter change
    // rebuilds the order as a whole: the rows it brings back then come in sorted.
    WithSortKeys(sortColumn(), [this] { invalidate(); });
}

void QuestionFilterModel::SetText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    WithSortKeys(sortColumn(), [this] { invalidate(); });
}

// Whether a column is numeric is read from row 0's sort value: anything not a string is read as a
// number. No keys are read without a source, without a sort column (-1) or on an empty table;
// lessThan then falls back to the base comparison.
void QuestionFilterModel::WithSortKeys(int column, const std::function<void()>& work) {
    const QAbstractItemModel* source = sourceModel();
    if (source && column >= 0 && source->rowCount() > 0) {
        const int rows = source->rowCount();
        const bool numbers =
            source->index(0, column).data(sortRole()).typeId() != QMetaType::QString;
        if (numbers)
            number_keys_.resize(static_cast<std::size_t>(rows));
        else
            text_keys_.resize(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            const QVariant key = source->index(row, column).data(sortRole());
            if (numbers)
                number_keys_[static_cast<std::size_t>(row)] = key.toLongLong();
            else
                text_keys_[static_cast<std::size_t>(row)] = key.toString().toCaseFolded();
        }
    }
    // The keys are released right after the work, so a comparison made outside a sort or filter
    // change goes back to the base class.
    work();
    number_keys_.clear();
    number_keys_.shrink_to_fit();
    text_keys_.clear();
    text_keys_.shrink_to_fit();
}

void QuestionFilterModel::sort(int column, Qt::SortOrder order) {
    WithSortKeys(column, [&] { QSortFilterProxyModel::sort(column, order); });
}

// The proxy hands lessThan source indices, so their rows index the key vectors directly. Only one
// vector is filled at a time.
bool QuestionFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto a = static_cast<std::size_t>(left.row());
    const auto b = static_cast<std::size_t>(right.row());
    if (!number_keys_.empty())
        return number_keys_[a] < number_keys_[b];
    if (!text_keys_.empty())
        return text_keys_[a] < text_keys_[b];
    return QSortFilterProxyModel::lessThan(left, right);
}

// Any source other than the question list is shown unfiltered.
bool QuestionFilterModel::filterAcceptsRow(int source_row, const QModelIndex&) const {
    const auto* list = qobject_cast<const QuestionListModel*>(sourceModel());
    if (!list)
        return true;
    const BankDocument& document = list->Document();
    // A row whose type cell holds no integer never equals a chosen type, so it is hidden whenever
    // a type is set.
    if (type_ >= 0 && IntegerOf(document.QuestionCell(source_row, QuestionField::Type)) != type_)
        return false;
    if (text_.isEmpty())
        return true;
    // Matching is by substring over the id, text and four options in any case: "12" finds id 120
    // and also any text containing 12.
    for (QuestionField field : {QuestionField::Id, QuestionField::Title, QuestionField::A,
                                QuestionField::B, QuestionField::C, QuestionField::D})
        if (TextOf(document.QuestionCell(source_row, field)).contains(text_, Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace mx::editor
