#pragma once
// Unsaved edits that outlive a crash: the bank as it stands, written now and then as a
// recovery bank in the user's state folder, with a small file beside it that names the
// bank it came from. Each editor process keeps one recovery, named after its process id, so
// that two editors never write the same files; at start-up the recoveries of editors that
// are no longer running are offered back.
//
// The window writes the recovery a few seconds after the last edit, removes it after a clean
// save, a discard or a close without saving, and lists the others at start-up. Nothing here
// touches a widget: writing may run on another thread over a copy of the tables.
#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank_document.h"
#include "bank_io.h"
#include "db/bank_tables.h"
#include "db/file_stamp.h"

namespace mx::editor {

struct RecoveryEntry {
    std::string bank_path;      // the recovery bank (a Jet4 file)
    std::string side_path;      // the file beside it that says what it is
    std::string original_path;  // the bank it is the unsaved work on; "" for a new bank
    std::optional<db::FileStamp> original_stamp;  // that bank's stamp when it was read
    QDateTime written;                            // when the recovery was last written
    std::int64_t process = 0;                     // the editor process that wrote it
    std::int64_t questions = 0;                   // rows of the question table
};

// $XDG_STATE_HOME/mockexam-editor, or ~/.local/state/mockexam-editor when that is unset or
// not an absolute path (the XDG rule).
std::string RecoveryFolder();

// Writes `tables` as this process's recovery, replacing its earlier one; `origin` says
// which bank they are the unsaved work on. The folder is made (mode 0700: the work may be
// a teacher's unpublished exam) when missing. False with `failure` when it cannot be
// written; the earlier recovery is then left as it was.
bool WriteRecovery(const db::BankTables& tables, const DocumentOrigin& origin, IoFailure& failure);

// Removes this process's recovery, if any: after a clean save, a discard of the edits, or a
// close without saving.
void RemoveOwnRecovery();

// The recoveries of editors that are no longer running, the newest first. A recovery of a
// running editor (this one included) is not listed, nor one whose bank or side file is
// missing or unreadable.
std::vector<RecoveryEntry> FindRecoveries();

// Reads the recovery bank into `result`, whose stamp is then the original bank's stamp (so
// that saving over the original still refuses a file changed since it was read); the
// recovery becomes this process's own, so that it survives another crash and another editor
// no longer offers it. Any recovery of this process's own is replaced. Load it with
// BankDocument::ResetUnsaved(result.tables, {entry.original_path, result.stamp}).
// False with `failure` when it cannot be read, or when another editor took it first.
bool LoadRecovery(const RecoveryEntry& entry, ReadResult& result, IoFailure& failure,
                  const Progress& progress = {});

// Removes a recovery the user does not want back.
void DiscardRecovery(const RecoveryEntry& entry);

}  // namespace mx::editor
