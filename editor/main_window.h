#pragma once
// The editor's window: the list of questions beside the selected question and the bank's
// settings, with the findings and the paper in docks. File work is in main_window_file.cpp.
#include <QMainWindow>
#include <QTimer>

#include <memory>

#include "bank_document.h"

class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QTableView;
class QTabWidget;
class QThread;

namespace mx::editor {

class ConfigForm;
class FindingsPanel;
class PaperPanel;
class QuestionFilterModel;
class QuestionForm;
class QuestionListModel;
class RecoveryKeeper;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // File → New bank: the config row of `ksmode` and no questions.
    bool NewBank(const QString& ksmode);
    // Opens the bank at `path` (after asking about unsaved edits); a refused bank is named
    // in a message box with the reason.
    bool OpenFile(const QString& path);
    bool Save();
    bool SaveAs();
    // Saves to `path`: the Save of the file it came from when it is that file, else a Save As.
    bool SaveTo(const QString& path);
    bool ImportFolder(const QString& folder);
    bool ExportFolder(const QString& folder);
    // Unsaved edits: asks Save / Discard / Cancel. True when the window may go on (saved,
    // discarded, or nothing to lose).
    bool MaybeKeepEdits();
    // At start: offers the edits a crashed run left.
    void OfferRecovered();
    // Unsaved edits, or contents never saved (imported, recovered).
    bool NeedsSaving() const;

    // Selects the question of the table's `row` in the list (clearing a filter that hides it)
    // and shows it in the form.
    void SelectRow(int row);
    // The table's row of the question shown in the form; -1 for none.
    int CurrentRow() const;
    // Runs the checks and the paper now and waits for them (tests, and before printing).
    void RunChecksNow();

    BankDocument& Document() { return document_; }
    QTableView* List() const { return list_; }
    QuestionListModel* ListModel() const { return model_; }
    QuestionFilterModel* Filter() const { return filter_; }
    QComboBox* TypeFilter() const { return type_filter_; }
    QLineEdit* TextFilter() const { return text_filter_; }
    QuestionForm* Form() const { return form_; }
    ConfigForm* Config() const { return config_; }
    QTabWidget* Tabs() const { return tabs_; }
    FindingsPanel* Findings() const { return findings_; }
    PaperPanel* Paper() const { return paper_; }
    RecoveryKeeper& Recovery() { return *recovery_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The window's parts, built in this order (main_window.cpp; the File menu in
    // main_window_file.cpp).
    void BuildLayout();
    QWidget* BuildListSide(QWidget* parent);
    QLayout* BuildFilterRow(QWidget* list_side);
    QWidget* BuildQuestionList(QWidget* list_side);
    void BuildTabs(QWidget* parent);
    void BuildDocks();
    void BuildStatusBar();
    void ConnectFilters();
    void ConnectList();
    void BuildMenus();
    void BuildFileMenu();
    void BuildEditMenu();
    QAction* MakeUndoAction();
    QAction* MakeRedoAction();
    void BuildViewMenu();
    void SetTabOrder();
    void OnCurrentChanged();
    void NewQuestion();
    void DuplicateQuestion();
    void DeleteQuestions();
    void ScheduleChecks();
    void StartChecks();
    void ShowCounts();
    void OriginChanged();
    void AddRecent(const QString& path);
    void FillRecentMenu();
    void OpenDialog();
    void NewBankDialog();
    void ImportDialog();
    void ExportDialog();
    void CommitForms();
    bool WarnNotKept(bool same_file);

    BankDocument document_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    QuestionListModel* model_ = nullptr;
    QuestionFilterModel* filter_ = nullptr;
    QTableView* list_ = nullptr;
    QComboBox* type_filter_ = nullptr;
    QLineEdit* text_filter_ = nullptr;
    QTimer text_filter_delay_;
    QTabWidget* tabs_ = nullptr;
    QuestionForm* form_ = nullptr;
    ConfigForm* config_ = nullptr;
    FindingsPanel* findings_ = nullptr;
    PaperPanel* paper_ = nullptr;
    QLabel* counts_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    QAction* delete_action_ = nullptr;
    QTimer checks_delay_;
    QThread* checking_ = nullptr;
    bool checks_again_ = false;
    int reshow_row_ = -1;
    bool never_saved_contents_ = false;
};

}  // namespace mx::editor
