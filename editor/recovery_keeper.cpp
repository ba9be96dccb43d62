/*
 * Keeps a crash-recovery copy of the open bank in step with its edits. Each change of the undo
 * stack (re)starts a single-shot timer, and when it fires a copy of the tables is written on a
 * thread of its own. Only one write runs at a time; edits made during it are written after it.
 * `written_` records whether this process's recovery file exists, so that Forget knows whether to
 * remove it. At start, OfferRecovered asks about each recovery left behind and loads at most one.
 */
#include "recovery_keeper.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <memory>

namespace mx::editor {

RecoveryKeeper::RecoveryKeeper(BankDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    // A single-shot timer that each edit restarts: the write comes kDelayMs after the last edit,
    // not after every one.
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, &RecoveryKeeper::WriteNow);
    connect(&document_.UndoStack(), &QUndoStack::indexChanged, this, &RecoveryKeeper::Schedule);
}

void RecoveryKeeper::Schedule() {
    // An index change that leaves the document unmodified starts no new write.
    if (!document_.IsModified())
        return;
    pending_ = true;
    delay_.start();
}

void RecoveryKeeper::WriteNow() {
    if (!pending_)
        return;
    // The timer is restarted, so WriteNow comes back kDelayMs later and finds `pending_` still
    // set.
    if (writing_) {  // one write at a time; the newest edits follow when it ends
        delay_.start();
        return;
    }
    // Cleared before the thread starts, so an edit made during the write sets it again.
    pending_ = false;
    // The write reads a copy, so that the teacher goes on editing meanwhile.
    auto tables = document_.Snapshot();
    auto origin = std::make_shared<DocumentOrigin>(document_.Origin());
    auto result = std::make_shared<bool>(false);
    // Kept so that WaitForWrite can read the outcome after taking the thread over.
    writing_result_ = result;
    QThread* thread = QThread::create([tables, origin, result] {
        IoFailure failure;
        *result = WriteRecovery(*tables, *origin, failure);
    });
    writing_ = thread;
    connect(thread, &QThread::finished, this, [this, thread, result] {
        // WaitForWrite may have taken this write over already.
        if (writing_ != thread)
            return;
        if (*result)
            written_ = true;
        writing_ = nullptr;
        thread->deleteLater();
    });
    thread->start();
}

void RecoveryKeeper::WaitForWrite() {
    if (!writing_)
        return;
    // Blocks until the write ends, so that a following removal of the files cannot be undone by a
    // write still in flight.
    writing_->wait();
    if (*writing_result_)
        written_ = true;
    writing_->deleteLater();
    writing_ = nullptr;
}

RecoveryKeeper::~RecoveryKeeper() {
    if (writing_) {
        // A running QThread must not be destroyed, so the destructor waits before deleting it.
        writing_->wait();
        delete writing_;
    }
}

void RecoveryKeeper::Forget() {
    // No write may start after this point, or it would bring back the files about to be removed.
    delay_.stop();
    pending_ = false;
    WaitForWrite();
    if (written_)
        RemoveOwnRecovery();
    written_ = false;
}

bool RecoveryKeeper::OfferRecovered(QWidget* parent) {
    for (const RecoveryEntry& entry : FindRecoveries()) {
        const QString bank = entry.original_path.empty()
                                 ? tr("a new bank")
                                 : QString::fromStdString(entry.original_path);
        QMessageBox box(QMessageBox::Question, tr("Recover unsaved edits"),
                        tr("The editor ended without saving the edits of %1 (last written %2). "
                           "Recover them?")
                            .arg(bank, QLocale().toString(entry.written, QLocale::ShortFormat)),
                        QMessageBox::NoButton, parent);
        QPushButton* recover = box.addButton(tr("&Recover"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
        box.addButton(tr("&Later"), QMessageBox::RejectRole);
        box.setDefaultButton(recover);
        box.exec();
        // The files are removed for good. "Later" leaves them in place, so the question comes
        // again at the next start.
        if (box.clickedButton() == discard) {
            DiscardRecovery(entry);
            continue;
        }
        if (box.clickedButton() != recover)
            continue;
        // LoadRecovery takes the chosen recovery over under this process's name. This process's
        // own recovery is therefore removed first.
        Forget();
        ReadResult result;
        IoFailure failure;
        if (!LoadRecovery(entry, result, failure)) {
            // On failure, such as when another editor took the work first, the loop goes on to the
            // next entry.
            QMessageBox::warning(parent, tr("Recover unsaved edits"), failure.message);
            continue;
        }
        // The recovery is now this process's own: it stays until the bank is saved or its
        // edits are thrown away.
        document_.ResetUnsaved(std::move(result.tables), {entry.original_path, result.stamp});
        // Set so that a later Forget removes the recovery just taken over. Entries not yet asked
        // about stay for the next start.
        written_ = true;
        return true;
    }
    return false;
}

}  // namespace mx::editor
