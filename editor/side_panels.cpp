/*
 * Two side panels of the editor window. The findings panel shows a count and a list of findings,
 * and the paper panel shows a drawn paper with a "New draw" button. Both emit GoToRow with the
 * question row kept under Qt::UserRole when an entry is clicked or activated. The paper panel
 * holds the seeds of the current draw and emits SeedsChanged when they are replaced. ShowPaper or
 * ShowError then fill its list.
 */
#include "side_panels.h"

#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/random_source.h"
#include "question_list_model.h"

namespace mx::editor {

void FindingListModel::SetFindings(std::vector<EditorFinding> findings) {
    // The whole list is swapped at once, so a model reset takes the place of row-by-row signals.
    beginResetModel();
    findings_ = std::move(findings);
    endResetModel();
}

int FindingListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(findings_.size());
}

QVariant FindingListModel::data(const QModelIndex& index, int role) const {
    // An index past the end gets an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const EditorFinding& entry = findings_[static_cast<std::size_t>(index.row())];
    // Word wrap is off in the list, so the tooltip shows the whole text of a line cut short.
    // Screen readers get the same text.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return QString::fromStdString(tools::FindingText(entry.finding));
    // The question row that GoToRow receives.
    if (role == Qt::UserRole)
        return entry.row;
    return {};
}

FindingsPanel::FindingsPanel(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Findings"));
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setAccessibleName(tr("Number of findings"));
    model_ = new FindingListModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setWordWrap(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAccessibleName(tr("Findings"));
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    const auto go = [this](const QModelIndex& index) {
        const int row = index.data(Qt::UserRole).toInt();
        // A negative row names no question, so nothing is emitted for it.
        if (row >= 0)
            emit GoToRow(row);
    };
    // Both clicks and activation (the keyboard) lead to the row.
    connect(list_, &QListView::clicked, this, go);
    connect(list_, &QListView::activated, this, go);
    // Starts the summary at "No findings." rather than leaving the label empty.
    SetFindings({});
}

void FindingsPanel::SetFindings(std::vector<EditorFinding> findings) {
    // "%n" takes the plural form of the translation, so 1 and 3 read "1 finding." and "3
    // findings." when the catalogue has both forms.
    summary_->setText(findings.empty()
                          ? tr("No findings.")
                          : tr("%n finding(s).", nullptr, static_cast<int>(findings.size())));
    model_->SetFindings(std::move(findings));
}

PaperPanel::PaperPanel(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Paper"));
    auto* layout = new QVBoxLayout(this);
    new_draw_ = new QPushButton(tr("&New draw"), this);
    new_draw_->setAccessibleName(tr("Draw a new paper"));
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    summary_->setAccessibleName(tr("About the paper"));
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // The column order must match the order of the texts given to each item in ShowPaper.
    list_->setHeaderLabels({tr("No."), tr("Id"), tr("Type"), tr("Answer")});
    list_->setAccessibleName(tr("Questions of the paper"));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(new_draw_);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    connect(new_draw_, &QPushButton::clicked, this, &PaperPanel::NewDraw);
    const auto go = [this](QTreeWidgetItem* item) {
        const int row = item->data(0, Qt::UserRole).toInt();
        if (row >= 0)
            emit GoToRow(row);
    };
    connect(list_, &QTreeWidget::itemClicked, this, go);
    connect(list_, &QTreeWidget::itemActivated, this, go);
    ClockSeededRandom random;
    // Seeds exist from the start, so a paper can be drawn before "New draw" is pressed. No signal
    // is emitted here: nothing can be connected yet.
    seeds_ = DrawPaperSeeds(random);
}

void PaperPanel::SetSeeds(const PaperSeeds& seeds) {
    seeds_ = seeds;
    // Emitted even when the seeds are the same as before.
    emit SeedsChanged();
}

void PaperPanel::NewDraw() {
    ClockSeededRandom random;
    SetSeeds(DrawPaperSeeds(random));
}

void PaperPanel::ShowError(const QString& error) {
    // The old paper is cleared so that an error is never shown beside questions from an earlier
    // draw.
    list_->clear();
    summary_->setText(error);
}

void PaperPanel::ShowPaper(const PaperPreview& paper) {
    list_->clear();
    summary_->setText(tr("%n question(s) drawn.", nullptr, static_cast<int>(paper.entries.size())));
    QList<QTreeWidgetItem*> items;
    for (const PaperEntry& entry : paper.entries) {
        auto* item =
            new QTreeWidgetItem({QString::number(entry.number), QString::number(entry.id),
                                 TypeName(entry.type), AnswerText(entry.type, entry.answer)});
        // Column 0 carries the row read back by the click handler in the constructor.
        item->setData(0, Qt::UserRole, entry.row);
        items.append(item);
    }
    // The items are added in one call rather than one at a time.
    list_->addTopLevelItems(items);
}

}  // namespace mx::editor
