#pragma once
// The fenced check of the bank started at the very beginning of the program, while a fork
// is cheap (no toolkit loaded yet), so that it runs alongside the toolkit's start-up. The
// first Database::Open takes over its child when it opens the same, unchanged file (same
// name and stamp); any other first Open stops it and checks as usual.
#include <sys/types.h>

#include <string>

#include "db/mdb_file.h"

namespace mx::db {

class PrefetchCheck {
  public:
    // Starts the check of `path`, unless one started ahead is still waiting. A file that
    // fails the checks made before libmdb may see it starts nothing (Open refuses it).
    explicit PrefetchCheck(const std::string& path);
    // Kills and reaps the child should no Open have taken it over.
    ~PrefetchCheck();
    PrefetchCheck(const PrefetchCheck&) = delete;
    PrefetchCheck& operator=(const PrefetchCheck&) = delete;

  private:
    pid_t child_ = -1;
};

// For Database::Open: the child of a check started ahead of `path` with this stamp (now
// the caller's to await or stop), or -1; either way no check started ahead is left.
pid_t TakePrefetchedCheck(const std::string& path, const FileStamp& stamp);
// Stops a check started ahead that is still waiting.
void DropPrefetchedCheck();

}  // namespace mx::db
