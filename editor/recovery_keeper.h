#pragma once
// The window's side of crash recovery: a few seconds after the last edit the bank is
// written to the recovery store (off the window's thread); a save or a discard removes it;
// at start the banks left by a run that ended without saving are offered back.
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

#include "recovery_store.h"

class QThread;
class QWidget;

namespace mx::editor {

class RecoveryKeeper : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDelayMs = 3000;

    explicit RecoveryKeeper(BankDocument& document, QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // The document was saved or its edits thrown away: nothing is left to recover.
    void Forget();
    // Writes now if an edit waits (tests; closing waits for a write under way).
    void WriteNow();
    void WaitForWrite();

    // Asks about each bank left to recover; loads the one chosen into the document. True when
    // one was loaded (it then counts as unsaved; its recovery file stays until it is saved or
    // thrown away).
    bool OfferRecovered(QWidget* parent);

  private:
    void Schedule();

    BankDocument& document_;
    QTimer delay_;
    QThread* writing_ = nullptr;
    std::shared_ptr<bool> writing_result_;  // whether the write under way succeeded
    bool pending_ = false;
    bool written_ = false;  // this process's recovery file exists
};

}  // namespace mx::editor
