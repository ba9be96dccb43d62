#pragma once
// The window's two docks: what the checks find in the bank, and the paper the exam would
// draw from it. A click (or Enter) on an entry goes to its question.
#include <QAbstractListModel>
#include <QWidget>

#include <vector>

#include "bank_findings.h"
#include "engine/paper.h"
#include "paper_preview.h"

class QLabel;
class QListView;
class QPushButton;
class QTreeWidget;

namespace mx::editor {

class FindingListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;
    void SetFindings(std::vector<EditorFinding> findings);
    const std::vector<EditorFinding>& Findings() const { return findings_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::vector<EditorFinding> findings_;
};

class FindingsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit FindingsPanel(QWidget* parent = nullptr);
    void SetFindings(std::vector<EditorFinding> findings);
    QListView* List() const { return list_; }
    const FindingListModel& Model() const { return *model_; }

  signals:
    void GoToRow(int row);

  private:
    FindingListModel* model_;
    QListView* list_;
    QLabel* summary_;
};

class PaperPanel : public QWidget {
    Q_OBJECT
  public:
    explicit PaperPanel(QWidget* parent = nullptr);
    // The window draws with these seeds after each burst of edits, so that an edit shows in
    // the same paper; New draw picks others.
    const PaperSeeds& Seeds() const { return seeds_; }
    void SetSeeds(const PaperSeeds& seeds);
    void NewDraw();
    // A draw's result: the paper, or why there is none.
    void ShowPaper(const PaperPreview& paper);
    void ShowError(const QString& error);
    QTreeWidget* List() const { return list_; }
    QPushButton* NewDrawButton() const { return new_draw_; }

  signals:
    void GoToRow(int row);
    void SeedsChanged();

  private:
    PaperSeeds seeds_{};
    QTreeWidget* list_;
    QPushButton* new_draw_;
    QLabel* summary_;
};

}  // namespace mx::editor
