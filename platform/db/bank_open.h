#pragma once
// Opening a bank file for the worker: the checks made before libmdb may see it. They run in
// the worker, never in the program's own process: on a network folder that stalls, even a
// stat may wait without end, and only the worker may be left waiting so.
#include <string>

#include "db/db_error.h"
#include "db/file_stamp.h"

namespace mx::db {

// Jet files cannot grow past 2 GB.
inline constexpr std::uint64_t kLargestJetFile = std::uint64_t{2} << 30;

// Opens `path` for reading and checks that it is a regular file of a size and header libmdb
// can take: the descriptor, and `stamp`; -1 with `error` (its code and `system`) else.
int OpenCheckedBank(const std::string& path, FileStamp& stamp, DbError& error);

}  // namespace mx::db
