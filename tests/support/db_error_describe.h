#pragma once
// A database error as a test or fuzz target reports it: the code and what it is about. The
// wording of errors belongs to the front ends, which these do not all link.
#include <string>

#include "db/db_error.h"

namespace mx::test {

inline std::string DescribeDbError(const db::DbError& error) {
    return "error " + std::to_string(static_cast<int>(error.code)) + " (file " + error.file +
           ", table " + error.table + ", column " + error.column + ", row " +
           std::to_string(error.row) + ")";
}

}  // namespace mx::test
