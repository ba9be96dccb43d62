// The window's File menu: opening, saving, importing and exporting, recent files, dropped
// files and closing. Nothing the teacher typed is lost without being asked first.
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>

#include "bank_io.h"
#include "config_form.h"
#include "main_window.h"
#include "print_dialog.h"
#include "question_form.h"
#include "question_picture.h"
#include "recovery_keeper.h"
#include "run_with_progress.h"

namespace mx::editor {
namespace {

// AddRecent keeps at most this many paths. When eight are stored, adding a ninth drops the oldest
// from the end.
constexpr int kRecentFiles = 8;
// The QSettings key where AddRecent writes and FillRecentMenu reads the recent paths, newest
// first.
const char* const kRecentKey = "recentFiles";

QString BankFilter() {
    return MainWindow::tr("Question banks (*.mdb *.accdb);;All files (*)");
}

// Turns one thing that cannot be written back into a line for the WarnNotKept message. The three
// known kinds get a translated sentence; Other, and any kind the switch does not return for, falls
// through to the item's own `what` text.
QString NotKeptText(const db::NotKept& item) {
    const QString table = QString::fromStdString(item.table);
    const QString column = QString::fromStdString(item.column);
    switch (item.kind) {
        case db::NotKept::Kind::ColumnType:
            return MainWindow::tr(
                       "the column %1 of the table %2 (a kind of column the editor "
                       "cannot write)")
                .arg(column, table);
        case db::NotKept::Kind::FileFormat:
            return MainWindow::tr("the file's own format (the editor writes Jet4 files)");
        case db::NotKept::Kind::Indexes:
            // An empty table name means the loss concerns the whole file and not one table.
            return table.isEmpty() ? MainWindow::tr("the indexes and relationships of the file")
                                   : MainWindow::tr("the indexes of the table %1").arg(table);
        case db::NotKept::Kind::Other:
            break;
    }
    return QString::fromStdString(item.what);
}

// An empty origin (a new or imported bank) never matches. canonicalFilePath resolves links and
// "..", but it is empty for a file that does not exist yet; in that case the absolute paths are
// compared instead.
bool SameFile(const QString& a, const std::string& b) {
    if (b.empty())
        return false;
    const QFileInfo first(a), second(QString::fromStdString(b));
    const QString canonical_first = first.canonicalFilePath();
    return canonical_first.isEmpty() ? first.absoluteFilePath() == second.absoluteFilePath()
                                     : canonical_first == second.canonicalFilePath();
}

}  // namespace

// Every action gets an object name, so it can be found with findChild. The recent submenu is
// refilled each time it is about to open, so paths added since the last fill appear. The first
// fill here sets whether it is enabled from the start.
void MainWindow::BuildFileMenu() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QMenu* new_bank = file->addMenu(tr("New &bank"));
    // The lambda captures a pointer to a string literal, which lives for the whole program, so the
    // callback stays valid after this loop.
    for (const char* ksmode : {"km1", "km4"}) {
        QAction* action = new_bank->addAction(tr("%1 bank…").arg(QLatin1String(ksmode)), this,
                                              [this, ksmode] { NewBank(QLatin1String(ksmode)); });
        action->setObjectName(QStringLiteral("NewBank_%1").arg(QLatin1String(ksmode)));
    }
    QAction* open = file->addAction(tr("&Open…"), this, &MainWindow::OpenDialog);
    open->setObjectName(QStringLiteral("OpenAction"));
    open->setShortcut(QKeySequence::Open);
    recent_menu_ = file->addMenu(tr("Open &recent"));
    connect(recent_menu_, &QMenu::aboutToShow, this, &MainWindow::FillRecentMenu);
    FillRecentMenu();
    file->addSeparator();
    QAction* save = file->addAction(tr("&Save"), this, &MainWindow::Save);
    save->setObjectName(QStringLiteral("SaveAction"));
    save->setShortcut(QKeySequence::Save);
    QAction* save_as = file->addAction(tr("Save &as…"), this, &MainWindow::SaveAs);
    save_as->setObjectName(QStringLiteral("SaveAsAction"));
    save_as->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    file->addAction(tr("&Import CSV folder…"), this, &MainWindow::ImportDialog)
        ->setObjectName(QStringLiteral("ImportAction"));
    file->addAction(tr("&Export CSV folder…"), this, &MainWindow::ExportDialog)
        ->setObjectName(QStringLiteral("ExportAction"));
    file->addSeparator();
    file->addAction(tr("&Print paper…"), this,
                    [this] {
                        // The forms are committed before the tables are read, as they are before
                        // every save and export.
                        CommitForms();
                        ShowPrintPaperDialog(this, document_.Tables(), document_.Origin().path);
                    })
        ->setObjectName(QStringLiteral("PrintPaperAction"));
    file->addAction(tr("Print &whole bank…"), this,
                    [this] {
                        CommitForms();
                        ShowPrintBankDialog(this, document_.Tables(), document_.Origin().path);
                    })
        ->setObjectName(QStringLiteral("PrintBankAction"));
    file->addSeparator();
    // Quit goes through QWidget::close, so it passes through closeEvent and its unsaved-edits
    // question, just like closing the window.
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("QuitAction"));
    quit->setShortcut(QKeySequence::Quit);
}

// True after edits since the last save, and also for contents that never came from a file, such as
// an import or recovered edits, even before anything is edited.
bool MainWindow::NeedsSaving() const {
    return document_.IsModified() || never_saved_contents_;
}

// Run whenever the document's file or saved state changes. The picture folder follows the path,
// and the "[*]" in the title is where Qt shows the modified mark once setWindowModified(true) is
// set.
void MainWindow::OriginChanged() {
    const std::string& path = document_.Origin().path;
    form_->SetPictureFolder(PictureFolderOf(path));
    const QString name =
        path.empty() ? tr("New bank") : QFileInfo(QString::fromStdString(path)).fileName();
    setWindowTitle(tr("%1[*] — Question Bank Editor").arg(name));
    setWindowModified(NeedsSaving());
    ShowCounts();
}

// Returns true when the caller may replace or drop the document: nothing needed saving, the save
// succeeded, or the user chose Discard. Cancel, closing the box, or a failed save returns false.
// Discard also forgets the recovery copy, so it is not offered again.
bool MainWindow::MaybeKeepEdits() {
    CommitForms();
    if (!NeedsSaving())
        return true;
    const std::string& path = document_.Origin().path;
    const QString name = path.empty() ? tr("The new bank") : QString::fromStdString(path);
    // Save is the default button, so pressing Enter keeps the edits.
    const auto answer = QMessageBox::question(
        this, tr("Unsaved edits"), tr("%1 has edits that are not saved. Save them?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Save may open a Save As dialog or further warnings, and its result decides whether the
    // caller goes on.
    if (answer == QMessageBox::Save)
        return Save();
    if (answer == QMessageBox::Discard) {
        recovery_->Forget();
        never_saved_contents_ = false;
        return true;
    }
    return false;
}

// Replaces the document with an empty one of the given ksmode. The recovery copy is forgotten here
// as well, because MaybeKeepEdits returns early without forgetting it when nothing needed saving.
bool MainWindow::NewBank(const QString& ksmode) {
    if (!MaybeKeepEdits())
        return false;
    recovery_->Forget();
    document_.ResetToNew(ksmode.toStdString());
    never_saved_contents_ = false;
    OriginChanged();
    return true;
}

void MainWindow::OpenDialog() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open a bank"), QString(), BankFilter());
    if (!path.isEmpty())
        OpenFile(path);
}

// The file is read under a progress dialog, and only a successful read replaces the document, so
// after a failed or cancelled open the current document stays in place. The absolute path becomes
// the origin, and the read's stamp is kept so that a later save over this file can check that
// nobody changed it.
bool MainWindow::OpenFile(const QString& path) {
    if (!MaybeKeepEdits())
        return false;
    ReadResult read;
    IoFailure failure;
    bool ok = false;
    const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    RunWithProgress(
        this, tr("Opening %1…").arg(QFileInfo(path).fileName()),
        [&](const Progress& progress) { ok = ReadBank(file, read, failure, progress); });
    if (!ok) {
        // A cancelled read shows no message.
        if (!failure.cancelled)
            QMessageBox::critical(
                this, tr("The bank cannot be opened"),
                tr("%1 cannot be opened.").arg(path) + QStringLiteral("\n\n") + failure.message);
        return false;
    }
    recovery_->Forget();
    document_.Reset(std::move(read.tables), DocumentOrigin{file, read.stamp});
    never_saved_contents_ = false;
    AddRecent(QString::fromStdString(file));
    OriginChanged();
    // Selects the first question only when there is one; an empty bank leaves nothing selected.
    if (document_.QuestionCount() > 0)
        SelectRow(0);
    statusBar()->showMessage(tr("Opened %1.").arg(path), 5000);
    return true;
}

// A bank that has no file yet (new or imported) goes to Save As; any other bank is written over
// its origin.
bool MainWindow::Save() {
    if (document_.Origin().path.empty())
        return SaveAs();
    return SaveTo(QString::fromStdString(document_.Origin().path));
}

// The dialog starts at the bank's own file, or at the home folder when it has none. Returns false
// when the dialog is cancelled.
bool MainWindow::SaveAs() {
    CommitForms();
    const std::string& origin = document_.Origin().path;
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save the bank as"),
        origin.empty() ? QDir::homePath() : QString::fromStdString(origin), BankFilter());
    if (path.isEmpty())
        return false;
    // A name typed without a suffix gets ".mdb", so "bank" is saved as "bank.mdb"; a name with any
    // other suffix is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".mdb");
    return SaveTo(path);
}

// What cannot be written back is named; it may then be saved only under a new name, so
// that the file that still holds it is kept.
bool MainWindow::WarnNotKept(bool same_file) {
    // Returns true when the save may go on. When nothing is lost it goes on without asking. Over
    // the origin file it never goes on; the box offers only Save As. To another file, the user
    // confirms the loss.
    const auto& not_kept = document_.Tables().not_kept;
    if (not_kept.empty())
        return true;
    QStringList lines;
    for (const db::NotKept& item : not_kept)
        lines << QStringLiteral("• ") + NotKeptText(item);
    if (same_file) {
        QMessageBox box(QMessageBox::Warning, tr("Save under a new name"),
                        tr("Saving would lose what the editor cannot write back:\n%1\n\nSave the "
                           "bank under a new name, so that this file keeps it.")
                            .arg(lines.join(QLatin1Char('\n'))),
                        QMessageBox::Cancel, this);
        QPushButton* save_as = box.addButton(tr("Save &as…"), QMessageBox::AcceptRole);
        box.setDefaultButton(save_as);
        box.exec();
        // The Save As runs inside the warning, with its own dialog and checks. Its result is not
        // passed up, so the save that asked still stops.
        if (box.clickedButton() == save_as)
            SaveAs();
        return false;
    }
    return QMessageBox::warning(this, tr("Save under a new name"),
                                tr("The new file will not hold what the editor cannot write "
                                   "back:\n%1\n\nThe file it was opened from keeps it. Save?")
                                    .arg(lines.join(QLatin1Char('\n'))),
                                QMessageBox::Save | QMessageBox::Cancel,
                                QMessageBox::Save) == QMessageBox::Save;
}

// The common end of Save and Save As. It commits the forms, warns about what would be lost, and
// writes the file under a progress dialog. On success it records the new origin and stamp, clears
// the never-saved flag and the recovery copy, adds the path to the recent list and refreshes the
// title.
bool MainWindow::SaveTo(const QString& path) {
    CommitForms();
    const DocumentOrigin& origin = document_.Origin();
    const bool same_file = SameFile(path, origin.path);
    if (!WarnNotKept(same_file))
        return false;
    const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    // Saving over the file it came from checks that nobody changed it meanwhile; a Save As
    // onto another file was confirmed in the file dialog.
    const std::optional<db::FileStamp> expected =
        same_file ? origin.stamp : std::optional<db::FileStamp>();
    // Receives the stamp of the file just written. It becomes the origin's stamp, so the next save
    // over this file checks against this state.
    std::optional<db::FileStamp> stamp;
    IoFailure failure;
    bool ok = false;
    RunWithProgress(this, tr("Saving %1…").arg(QFileInfo(path).fileName()),
                    [&](const Progress& progress) {
                        ok = SaveBank(file, document_.Tables(), expected, stamp, failure, progress);
                    });
    if (!ok) {
        if (failure.cancelled)
            return false;
        // Nothing was written. The result is true only when the user picks Save As and that save
        // succeeds, so a caller such as MaybeKeepEdits goes on only then.
        if (failure.changed_on_disk) {
            QMessageBox box(QMessageBox::Warning, tr("The file changed on disk"),
                            tr("%1 was changed by someone else since it was opened. Saving "
                               "over it would lose their changes, so it was not saved.\n\nSave "
                               "your bank under another name?")
                                .arg(path),
                            QMessageBox::Cancel, this);
            QPushButton* save_as = box.addButton(tr("Save &as…"), QMessageBox::AcceptRole);
            box.setDefaultButton(save_as);
            box.exec();
            return box.clickedButton() == save_as && SaveAs();
        }
        QMessageBox::critical(
            this, tr("The bank was not saved"),
            tr("%1 was not saved.").arg(path) + QStringLiteral("\n\n") + failure.message);
        return false;
    }
    // MarkSaved comes before OriginChanged, so the title's modified mark reads the saved state.
    document_.MarkSaved(DocumentOrigin{file, stamp});
    never_saved_contents_ = false;
    recovery_->Forget();
    AddRecent(QString::fromStdString(file));
    OriginChanged();
    statusBar()->showMessage(tr("Saved %1.").arg(path), 5000);
    return true;
}

void MainWindow::ImportDialog() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Import a CSV folder (config.csv and shiti.csv)"));
    if (!folder.isEmpty())
        ImportFolder(folder);
}

// The imported bank has no origin (an empty path and no stamp), so its first Save goes to Save As,
// and never_saved_contents_ keeps it marked as needing a save although nothing was edited.
// Warnings do not stop the import; they are listed once it is done.
bool MainWindow::ImportFolder(const QString& folder) {
    if (!MaybeKeepEdits())
        return false;
    db::BankTables tables;
    IoFailure failure;
    std::vector<QString> warnings;
    bool ok = false;
    // The Progress argument is not passed on, so the import reports no steps of its own.
    RunWithProgress(this, tr("Importing %1…").arg(folder), [&](const Progress&) {
        ok = ImportCsvFolder(folder.toStdString(), tables, failure, warnings);
    });
    if (!ok) {
        if (!failure.cancelled)
            QMessageBox::critical(this, tr("The folder cannot be imported"), failure.message);
        return false;
    }
    recovery_->Forget();
    document_.Reset(std::move(tables), {});
    never_saved_contents_ = true;
    OriginChanged();
    if (!warnings.empty()) {
        QStringList lines(warnings.begin(), warnings.end());
        QMessageBox::information(this, tr("Imported with warnings"), lines.join(QLatin1Char('\n')));
    }
    return true;
}

void MainWindow::ExportDialog() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Export the bank into a CSV folder"));
    if (!folder.isEmpty())
        ExportFolder(folder);
}

// Writes the current tables to a folder. The document's origin, saved state and recent list stay
// as they were.
bool MainWindow::ExportFolder(const QString& folder) {
    CommitForms();
    IoFailure failure;
    bool ok = false;
    RunWithProgress(this, tr("Exporting to %1…").arg(folder), [&](const Progress&) {
        ok = ExportCsvFolder(document_.Tables(), folder.toStdString(), failure);
    });
    if (!ok) {
        if (!failure.cancelled)
            QMessageBox::critical(this, tr("The bank was not exported"), failure.message);
        return false;
    }
    statusBar()->showMessage(tr("Exported to %1.").arg(folder), 5000);
    return true;
}

// Example: with [b, a, c] stored, adding a gives [a, b, c]. Paths are compared as exact strings,
// which is why the callers pass absolute paths.
void MainWindow::AddRecent(const QString& path) {
    QSettings settings;
    QStringList recent = settings.value(QLatin1String(kRecentKey)).toStringList();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFiles)
        recent.removeLast();
    settings.setValue(QLatin1String(kRecentKey), recent);
}

// Labels start with "&" and a digit, which gives each entry a keyboard accelerator (1 to 8 with
// eight files). Each action copies its path, so it still opens that file after the list changes.
// The submenu is disabled when no paths are stored.
void MainWindow::FillRecentMenu() {
    recent_menu_->clear();
    const QStringList recent = QSettings().value(QLatin1String(kRecentKey)).toStringList();
    int number = 0;
    for (const QString& path : recent) {
        ++number;
        recent_menu_->addAction(QStringLiteral("&%1 %2").arg(number % 10).arg(path), this,
                                [this, path] { OpenFile(path); });
    }
    recent_menu_->setEnabled(!recent.isEmpty());
}

// Taken recovered edits are marked as never saved, so closing the window or opening another bank
// asks about them first.
void MainWindow::OfferRecovered() {
    if (recovery_->OfferRecovered(this)) {
        never_saved_contents_ = true;
        OriginChanged();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the user cancels or the save fails.
    if (!MaybeKeepEdits()) {
        event->ignore();
        return;
    }
    recovery_->WaitForWrite();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* dragged = event->mimeData();
    // Only a drag whose first URL is a local file is accepted; any other drag gets no drop cursor.
    if (dragged->hasUrls() && !dragged->urls().isEmpty() && dragged->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // The same check is made again on the drop, and only the first URL is opened.
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // Opening asks questions and shows progress: not inside the drop itself, which holds
    // the other program's drag until it returns.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenFile(path); }, Qt::QueuedConnection);
}

}  // namespace mx::editor
