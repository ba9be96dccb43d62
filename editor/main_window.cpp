/*
 * Builds the editor window and keeps its parts in step with one BankDocument. The list is a
 * QTableView over a filter proxy over QuestionListModel, so view rows are mapped to document rows
 * before the form or the document sees them. Each document change restarts a 600 ms timer; when it
 * fires, StartChecks runs the bank checks and draws the paper on a QThread over a snapshot, and
 * the finished slot hands the results to the list, the findings panel and the paper panel. Undo,
 * redo, new and duplicate first commit whatever is still open in the two forms.
 */
#include "main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <unordered_map>

#include "bank_findings.h"
#include "cell_values.h"
#include "config_form.h"
#include "engine/question_bank.h"
#include "paper_preview.h"
#include "question_form.h"
#include "question_list_model.h"
#include "recovery_keeper.h"
#include "side_panels.h"

namespace mx::editor {
namespace {

// Checks and the paper run after the teacher pauses, not on each keystroke or click.
constexpr int kChecksDelayMs = 600;
// Each keystroke restarts this delay, so a large list is filtered once per pause rather than per
// character.
constexpr int kFilterDelayMs = 250;

// The object name stays fixed while the text is translated; an empty shortcut leaves the action
// without one.
QAction* MakeAction(QObject* parent, const QString& text, const char* name,
                    const QKeySequence& shortcut = {}) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// What one background run hands back. Either the paper was drawn (paper_drawn true, paper filled)
// or paper_error says why not.
struct CheckResult {
    std::vector<EditorFinding> findings;
    bool paper_drawn = false;
    PaperPreview paper;
    QString paper_error;
};

}  // namespace

// The document is reset only after every connection is made, so whatever it signals from
// ResetToNew reaches the list, the title and the checks.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setAcceptDrops(true);
    recovery_ = std::make_unique<RecoveryKeeper>(document_);
    BuildLayout();
    BuildMenus();
    SetTabOrder();

    checks_delay_.setSingleShot(true);
    checks_delay_.setInterval(kChecksDelayMs);
    connect(&checks_delay_, &QTimer::timeout, this, &MainWindow::StartChecks);
    // Both signals share one signature, so one loop over their member pointers connects them.
    for (auto signal : {&BankDocument::QuestionsReset, &BankDocument::ConfigChanged})
        connect(&document_, signal, this, &MainWindow::ScheduleChecks);
    connect(&document_, &BankDocument::QuestionChanged, this, &MainWindow::ScheduleChecks);
    connect(&document_, &BankDocument::QuestionsInserted, this, &MainWindow::ScheduleChecks);
    connect(&document_, &BankDocument::QuestionsRemoved, this, &MainWindow::ScheduleChecks);
    // The title's modified mark follows NeedsSaving, which also counts contents never saved, not
    // only undo state.
    connect(&document_, &BankDocument::Modified, this,
            [this] { setWindowModified(NeedsSaving()); });
    // New seeds run the checks at once, skipping the delay.
    connect(paper_, &PaperPanel::SeedsChanged, this, &MainWindow::StartChecks);

    document_.ResetToNew("km1");
    OriginChanged();
    resize(1100, 720);
}

// A QThread must not be destroyed while running, so a check still in progress is waited for first.
MainWindow::~MainWindow() {
    if (checking_) {
        checking_->wait();
        delete checking_;
    }
    // The widgets go before the document they edit: a field losing focus as the window
    // goes would otherwise write into a document already gone.
    delete takeCentralWidget();
    // Docks are deleted here too, still inside the body and so before the document_ member is
    // destroyed.
    qDeleteAll(findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly));
}

// BuildListSide creates the model, filter and list that ConnectFilters and ConnectList wire, so
// those come last.
void MainWindow::BuildLayout() {
    auto* splitter = new QSplitter(this);
    QWidget* list_side = BuildListSide(splitter);
    BuildTabs(splitter);
    splitter->addWidget(list_side);
    splitter->addWidget(tabs_);
    // Extra width is shared three parts to the list, two to the tabs.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);
    BuildDocks();
    BuildStatusBar();
    ConnectFilters();
    ConnectList();
}

QWidget* MainWindow::BuildListSide(QWidget* parent) {
    auto* list_side = new QWidget(parent);
    auto* list_layout = new QVBoxLayout(list_side);
    list_layout->setContentsMargins(4, 4, 4, 4);
    list_layout->addLayout(BuildFilterRow(list_side));
    list_layout->addWidget(BuildQuestionList(list_side), 1);
    return list_side;
}

QLayout* MainWindow::BuildFilterRow(QWidget* list_side) {
    auto* filter_row = new QHBoxLayout;
    type_filter_ = new QComboBox(list_side);
    // Item data -1 means every type; NewQuestion treats any value >= 0 as a chosen type.
    type_filter_->addItem(tr("All types"), -1);
    for (int type : {kTrueFalse, kSingleChoice, kMultipleChoice})
        type_filter_->addItem(TypeName(type), type);
    type_filter_->setAccessibleName(tr("Show questions of type"));
    text_filter_ = new QLineEdit(list_side);
    text_filter_->setPlaceholderText(tr("Find by id or text (Ctrl+F)"));
    text_filter_->setClearButtonEnabled(true);
    text_filter_->setAccessibleName(tr("Show questions containing"));
    filter_row->addWidget(type_filter_);
    filter_row->addWidget(text_filter_, 1);
    return filter_row;
}

QWidget* MainWindow::BuildQuestionList(QWidget* list_side) {
    model_ = new QuestionListModel(document_, this);
    filter_ = new QuestionFilterModel(this);
    filter_->setSourceModel(model_);
    list_ = new QTableView(list_side);
    list_->setModel(filter_);
    list_->setSortingEnabled(true);
    // Column -1 asks for no sort, so rows start in the order the model gives them until a header
    // is clicked.
    list_->sortByColumn(-1, Qt::AscendingOrder);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Questions are changed only through the form, never in the list's cells.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    // Tab leaves the list for the next widget instead of walking its cells.
    list_->setTabKeyNavigation(false);
    list_->setAlternatingRowColors(true);
    list_->setAccessibleName(tr("Questions"));
    // Every row the same height, from the font: the view then never measures rows, which
    // is what lets 200,000 of them scroll at once.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With a 16-pixel font, every row is 22 pixels.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list_->horizontalHeader()->setSectionResizeMode(QuestionListModel::TextColumn,
                                                    QHeaderView::Stretch);
    list_->horizontalHeader()->setSortIndicatorShown(true);
    list_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Widths are counted in digits: with 7-pixel digits the id column is 56 pixels wide.
    const int digit = list_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    list_->setColumnWidth(QuestionListModel::IdColumn, digit * 8);
    list_->setColumnWidth(QuestionListModel::TypeColumn, digit * 11);
    list_->setColumnWidth(QuestionListModel::AnswerColumn, digit * 8);
    list_->setColumnWidth(QuestionListModel::PictureColumn, digit * 9);
    list_->setColumnWidth(QuestionListModel::ExplainColumn, digit * 7);
    list_->setColumnWidth(QuestionListModel::FindingColumn, digit * 4);
    return list_;
}

void MainWindow::BuildTabs(QWidget* parent) {
    tabs_ = new QTabWidget(parent);
    tabs_->setAccessibleName(tr("Question and bank settings"));
    // The forms start without a parent; the scroll area takes them, and addTab takes the scroll
    // area.
    form_ = new QuestionForm(document_);
    auto* form_scroll = new QScrollArea;
    form_scroll->setWidget(form_);
    form_scroll->setWidgetResizable(true);
    // The scroll areas take no focus, so Tab goes straight from the tab bar to the fields.
    form_scroll->setFocusPolicy(Qt::NoFocus);
    tabs_->addTab(form_scroll, tr("&Question"));
    config_ = new ConfigForm(document_);
    auto* config_scroll = new QScrollArea;
    config_scroll->setWidget(config_);
    config_scroll->setWidgetResizable(true);
    config_scroll->setFocusPolicy(Qt::NoFocus);
    tabs_->addTab(config_scroll, tr("&Bank settings"));
}

void MainWindow::BuildDocks() {
    findings_ = new FindingsPanel;
    auto* findings_dock = new QDockWidget(tr("Findings"), this);
    findings_dock->setObjectName(QStringLiteral("FindingsDock"));
    findings_dock->setWidget(findings_);
    addDockWidget(Qt::BottomDockWidgetArea, findings_dock);
    paper_ = new PaperPanel;
    auto* paper_dock = new QDockWidget(tr("Paper"), this);
    paper_dock->setObjectName(QStringLiteral("PaperDock"));
    paper_dock->setWidget(paper_);
    addDockWidget(Qt::RightDockWidgetArea, paper_dock);
    // The list and the form get most of the window; the docks enough to read a few lines.
    resizeDocks({findings_dock}, {fontMetrics().height() * 8}, Qt::Vertical);
    resizeDocks({paper_dock}, {fontMetrics().horizontalAdvance(QLatin1Char('0')) * 34},
                Qt::Horizontal);
    // Both panels give document rows; SelectRow clears a filter that hides the row.
    connect(findings_, &FindingsPanel::GoToRow, this, &MainWindow::SelectRow);
    connect(paper_, &PaperPanel::GoToRow, this, &MainWindow::SelectRow);
}

void MainWindow::BuildStatusBar() {
    counts_ = new QLabel(this);
    counts_->setAccessibleName(tr("Number of questions"));
    statusBar()->addPermanentWidget(counts_);
}

void MainWindow::ConnectFilters() {
    // The type filter applies at once; only the text filter waits.
    connect(type_filter_, &QComboBox::currentIndexChanged, this, [this] {
        filter_->SetType(type_filter_->currentData().toInt());
        ShowCounts();
    });
    text_filter_delay_.setSingleShot(true);
    text_filter_delay_.setInterval(kFilterDelayMs);
    connect(text_filter_, &QLineEdit::textChanged, &text_filter_delay_,
            qOverload<>(&QTimer::start));
    connect(&text_filter_delay_, &QTimer::timeout, this, [this] {
        filter_->SetText(text_filter_->text());
        ShowCounts();
    });
}

void MainWindow::ConnectList() {
    // The signal carries proxy indices; OnCurrentChanged maps them to the document's row.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MainWindow::OnCurrentChanged);
    connect(filter_, &QAbstractItemModel::modelReset, this, &MainWindow::ShowCounts);
    connect(filter_, &QAbstractItemModel::rowsInserted, this, &MainWindow::ShowCounts);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &MainWindow::ShowCounts);
    // After a reset (another bank, or an undo the document tells as one) the fields hold
    // what the document no longer does: they are dropped, not written, and the question
    // shown before is shown again from the document when it is still there.
    connect(filter_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { reshow_row_ = form_->Row(); });
    connect(filter_, &QAbstractItemModel::modelReset, this, [this] {
        form_->DropEdits();
        // The row is checked against the count after the reset, since the bank may be shorter now;
        // a row the filter hides maps to an invalid index and the form is cleared.
        const QModelIndex index = reshow_row_ >= 0 && reshow_row_ < document_.QuestionCount()
                                      ? filter_->mapFromSource(model_->index(reshow_row_, 0))
                                      : QModelIndex();
        if (index.isValid())
            list_->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            form_->ShowRow(-1);
    });
}

void MainWindow::BuildMenus() {
    BuildFileMenu();
    BuildEditMenu();
    BuildViewMenu();
}

void MainWindow::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* undo = MakeUndoAction();
    QAction* redo = MakeRedoAction();
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction* add = MakeAction(this, tr("&New question"), "NewQuestionAction",
                              QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(add, &QAction::triggered, this, &MainWindow::NewQuestion);
    QAction* duplicate = MakeAction(this, tr("D&uplicate question"), "DuplicateAction",
                                    QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(duplicate, &QAction::triggered, this, &MainWindow::DuplicateQuestion);
    // Deleting goes through DeleteQuestions, which reads the list's selected rows.
    delete_action_ =
        MakeAction(this, tr("&Delete questions"), "DeleteAction", QKeySequence::Delete);
    // Delete removes questions only from the list: in a field it deletes a character.
    delete_action_->setShortcutContext(Qt::WidgetShortcut);
    list_->addAction(delete_action_);
    connect(delete_action_, &QAction::triggered, this, &MainWindow::DeleteQuestions);
    edit->addAction(add);
    edit->addAction(duplicate);
    edit->addAction(delete_action_);
}

// An edit still open in a field is written before Undo, so that Undo takes back what
// the teacher did last rather than an older step while the open edit is lost.
QAction* MainWindow::MakeUndoAction() {
    // The action's enabled state and text follow the stack, e.g. "Undo" followed by the step's
    // name.
    QUndoStack& stack = document_.UndoStack();
    QAction* undo = MakeAction(this, tr("&Undo"), "UndoAction", QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, [this] {
        CommitForms();
        document_.UndoStack().undo();
    });
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& what) {
        undo->setText(what.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(what));
    });
    // The stack only signals changes, so the action starts disabled to match an empty stack.
    undo->setEnabled(false);
    return undo;
}

QAction* MainWindow::MakeRedoAction() {
    QUndoStack& stack = document_.UndoStack();
    QAction* redo = MakeAction(this, tr("&Redo"), "RedoAction");
    // Ctrl+Shift+Z everywhere; the platform's own keys too, each once (a key given twice to
    // one action is ambiguous to Qt, and then does nothing).
    QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrl_shift_z(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    redo_keys.removeAll(ctrl_shift_z);
    redo_keys.prepend(ctrl_shift_z);
    redo->setShortcuts(redo_keys);
    connect(redo, &QAction::triggered, this, [this] {
        CommitForms();
        document_.UndoStack().redo();
    });
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString& what) {
        redo->setText(what.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(what));
    });
    redo->setEnabled(false);
    return redo;
}

// Find, and Ctrl+1 to Ctrl+5 to reach each part of the window without the mouse.
void MainWindow::BuildViewMenu() {
    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* find = MakeAction(this, tr("&Find"), "FindAction", QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        text_filter_->setFocus(Qt::ShortcutFocusReason);
        text_filter_->selectAll();
    });
    QAction* go_list =
        MakeAction(this, tr("Question &list"), "GoListAction", QKeySequence(Qt::CTRL | Qt::Key_1));
    connect(go_list, &QAction::triggered, this,
            [this] { list_->setFocus(Qt::ShortcutFocusReason); });
    QAction* go_form =
        MakeAction(this, tr("The &question"), "GoFormAction", QKeySequence(Qt::CTRL | Qt::Key_2));
    connect(go_form, &QAction::triggered, this, [this] {
        tabs_->setCurrentIndex(0);
        form_->TextField()->setFocus(Qt::ShortcutFocusReason);
    });
    QAction* go_config = MakeAction(this, tr("&Bank settings"), "GoConfigAction",
                                    QKeySequence(Qt::CTRL | Qt::Key_3));
    connect(go_config, &QAction::triggered, this, [this] {
        tabs_->setCurrentIndex(1);
        config_->ProfileField()->setFocus(Qt::ShortcutFocusReason);
    });
    QAction* go_findings =
        MakeAction(this, tr("F&indings"), "GoFindingsAction", QKeySequence(Qt::CTRL | Qt::Key_4));
    connect(go_findings, &QAction::triggered, this, [this] {
        // The panel's parent is its dock, shown again in case it was closed.
        findings_->parentWidget()->show();
        findings_->List()->setFocus(Qt::ShortcutFocusReason);
    });
    QAction* go_paper =
        MakeAction(this, tr("&Paper"), "GoPaperAction", QKeySequence(Qt::CTRL | Qt::Key_5));
    connect(go_paper, &QAction::triggered, this, [this] {
        paper_->parentWidget()->show();
        paper_->List()->setFocus(Qt::ShortcutFocusReason);
    });
    for (QAction* action : {find, go_list, go_form, go_config, go_findings, go_paper})
        view->addAction(action);
}

void MainWindow::SetTabOrder() {
    QWidget::setTabOrder(type_filter_, text_filter_);
    QWidget::setTabOrder(text_filter_, list_);
    // The tab bar (Question / Bank settings) comes between the list and the form's fields.
    QWidget* previous = tabs_->findChild<QTabBar*>();
    QWidget::setTabOrder(list_, previous);
    // Seventeen fields follow the tab bar: id, type, text, four options, four radios, four checks,
    // picture and explanation. Each is chained after the one before it.
    QList<QWidget*> fields = {form_->IdField(), form_->TypeField(), form_->TextField()};
    for (int i = 0; i < 4; ++i)
        fields << form_->OptionField(i);
    for (int i = 0; i < 4; ++i)
        fields << form_->AnswerRadio(i);
    for (int i = 0; i < 4; ++i)
        fields << form_->AnswerCheck(i);
    fields << form_->PictureField() << form_->ExplainField();
    for (QWidget* field : fields) {
        QWidget::setTabOrder(previous, field);
        previous = field;
    }
}

void MainWindow::OnCurrentChanged() {
    const QModelIndex current = list_->currentIndex();
    // With no current row, or one the filter hides, the form shows no question.
    form_->ShowRow(current.isValid() ? filter_->mapToSource(current).row() : -1);
}

int MainWindow::CurrentRow() const {
    return form_->Row();
}

void MainWindow::SelectRow(int row) {
    if (row < 0 || row >= document_.QuestionCount())
        return;
    QModelIndex index = filter_->mapFromSource(model_->index(row, 0));
    // The filter model is set directly so the row shows at once. The timer that clearing the text
    // field started is stopped, so the list is not filtered a second time.
    if (!index.isValid()) {
        type_filter_->setCurrentIndex(0);
        text_filter_->clear();
        text_filter_delay_.stop();
        filter_->SetType(-1);
        filter_->SetText({});
        index = filter_->mapFromSource(model_->index(row, 0));
    }
    list_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
    // The Question tab is brought forward so the selected question is seen.
    tabs_->setCurrentIndex(0);
}

void MainWindow::NewQuestion() {
    CommitForms();
    // A new question takes the type shown by the filter, else that of the question at hand,
    // so that a run of questions of one type is typed in without choosing it each time.
    std::int32_t new_type = kSingleChoice;
    const int current = CurrentRow();
    if (type_filter_->currentData().toInt() >= 0) {
        new_type = type_filter_->currentData().toInt();
    } else if (current >= 0) {
        const auto type = IntegerOf(document_.QuestionCell(current, QuestionField::Type));
        if (type && *type >= kTrueFalse && *type <= kMultipleChoice)
            new_type = static_cast<std::int32_t>(*type);
    }
    const int row = document_.AddQuestion(new_type);
    // A negative row means the document added nothing, so nothing is selected.
    if (row < 0)
        return;
    SelectRow(row);
    form_->TextField()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::DuplicateQuestion() {
    CommitForms();
    const int current = CurrentRow();
    if (current < 0)
        return;
    const int row = document_.DuplicateQuestion(current);
    if (row >= 0)
        SelectRow(row);
}

void MainWindow::DeleteQuestions() {
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.push_back(filter_->mapToSource(index).row());
    if (rows.empty())
        return;
    // The form lets go of its row before the rows go, so that no field writes into a deleted
    // question.
    form_->ShowRow(-1);
    const int next = list_->currentIndex().row();
    document_.DeleteQuestions(rows);
    // The row that took the place of the first deleted one becomes current, so that
    // pressing Delete again goes on down the list.
    const QModelIndex index = filter_->index(std::min(next, filter_->rowCount() - 1), 0);
    if (index.isValid())
        list_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Open edits in the question form are written first, then those in the bank settings.
void MainWindow::CommitForms() {
    form_->CommitPending();
    config_->CommitPending();
}

void MainWindow::ShowCounts() {
    const int all = document_.QuestionCount();
    const int shown = filter_->rowCount();
    // With 120 questions and 35 shown, this reads "35 of 120 questions shown".
    counts_->setText(shown == all ? tr("%n question(s)", nullptr, all)
                                  : tr("%1 of %n question(s) shown", nullptr, all).arg(shown));
}

void MainWindow::ScheduleChecks() {
    // Restarting drops the remaining wait, so steady editing keeps postponing the checks until a
    // 600 ms pause.
    checks_delay_.start();
}

void MainWindow::StartChecks() {
    // During a run only a flag is set, and the finished slot starts one more run. Any number of
    // requests during one run thus become one further run.
    if (checking_) {
        checks_again_ = true;
        return;
    }
    // A pending delay is dropped, since this run already covers the changes behind it.
    checks_delay_.stop();
    // The checks read a copy, so that the teacher goes on editing while they run.
    auto tables = document_.Snapshot();
    const std::string path = document_.Origin().path;
    const PaperSeeds seeds = paper_->Seeds();
    auto result = std::make_shared<CheckResult>();
    // The thread gets copies of the snapshot, path and seeds, and shares only the result with the
    // finished slot.
    checking_ = QThread::create([tables, path, seeds, result] {
        result->findings = FindBankProblems(*tables, path);
        result->paper_drawn = DrawPaperFrom(*tables, seeds, result->paper, result->paper_error);
    });
    connect(checking_, &QThread::finished, this, [this, result] {
        // The thread is deleted later, not at once, because its finished signal is still being
        // delivered. checking_ is cleared first so a rerun can start.
        checking_->deleteLater();
        checking_ = nullptr;
        std::unordered_map<int, QString> marks;
        // Only findings tied to a row mark the list; when a row has several, emplace keeps the
        // first.
        for (const EditorFinding& finding : result->findings)
            if (finding.row >= 0)
                marks.emplace(finding.row,
                              QString::fromStdString(tools::FindingText(finding.finding)));
        model_->SetFindings(std::move(marks));
        findings_->SetFindings(std::move(result->findings));
        if (result->paper_drawn)
            paper_->ShowPaper(result->paper);
        else
            paper_->ShowError(result->paper_error);
        if (checks_again_) {
            checks_again_ = false;
            StartChecks();
        }
    });
    checking_->start();
}

void MainWindow::RunChecksNow() {
    StartChecks();
    // The loop ends only when no run is going, none is owed and no delay is pending. An edit's
    // pending delay starts its run at once instead of waiting 600 ms.
    while (checking_ || checks_again_ || checks_delay_.isActive()) {
        if (checks_delay_.isActive())
            StartChecks();
        // Events are processed so the thread's finished signal reaches its slot; the short sleep
        // keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(1);
    }
}

}  // namespace mx::editor
