#pragma once
// What the window needs of the recovery store: unsaved edits written to the user's state
// folder a few seconds after each edit, listed at the next start, loaded or thrown away.
// The window reaches the store only through these four calls (recovery_keeper.cpp).
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "bank_document.h"
#include "db/bank_tables.h"

namespace mx::editor {

struct RecoveryEntry {
    QString file;         // the recovery file itself
    QString origin_path;  // the bank it was edited from; "" for a new bank
    QDateTime written;    // when it was last written
};

// Replaces the recovery file of `origin` (one per bank, one for each new bank of this run) and
// names it; nothing when it could not be written.
// Runs off the window's thread: it must not touch the document.
std::optional<RecoveryEntry> WriteRecovery(const db::BankTables& tables,
                                           const DocumentOrigin& origin);
// Every recovery file left by a run that ended without saving, newest first.
std::vector<RecoveryEntry> FindRecoveries();
bool LoadRecovery(const RecoveryEntry& entry, db::BankTables& tables, DocumentOrigin& origin,
                  QString& error);
void DiscardRecovery(const RecoveryEntry& entry);

}  // namespace mx::editor
