/*
 * Builds errors and sorts codes into groups by range, so both tests depend on the order of
 * DbErrc's enumerators.
 */
#include "db/db_error.h"

namespace mx::db {

DbError Failure(DbErrc code, std::string_view table) {
    DbError error;
    error.code = code;
    error.table = table;
    return error;
}

bool IsNotABank(DbErrc code) {
    return code >= DbErrc::TooShort && code <= DbErrc::TooManyRows;
}

bool IsSqlError(DbErrc code) {
    return code >= DbErrc::SqlExpectedEnd;
}

}  // namespace mx::db
