/*
 * Connection owns the opened Database through a shared_ptr, while each RecordSet copies one
 * query's columns and rows into a Result that holds that Database only weakly. Connection::Close
 * or a new Connect therefore ends every open result without the record set being told.
 * RecordSet::Open runs the bound connection's Database::Query. The read methods then find a field
 * by name in the snapshot and convert the current row's value, falling back to their defaults on
 * any miss.
 */
#include "db/record_set.h"

#include <utility>

#include "core/ascii_case.h"
#include "db/mdb_database.h"
#include "db/sql_query.h"

namespace mx::db {

namespace {

bool IsIntegerColumn(ColumnType type) {
    // Yes/no columns are not integer columns: the program's integer fields are byte,
    // 16-bit or 32-bit columns, and a yes/no field read as one leaves the value as is.
    return type == ColumnType::Byte || type == ColumnType::Int || type == ColumnType::Long;
}

}  // namespace

// ---- Connection ----

Connection::Connection() = default;
Connection::~Connection() = default;

// last_failure_ is cleared before Database::Open so that Open's out-parameter holds only this
// attempt's failure.
bool Connection::Connect(const std::string& file, const std::string& password) {
    // libmdb reads password-protected Jet4 files without the password (it lives only
    // in the header), so any password is accepted.
    (void)password;
    Close();
    file_ = file;
    last_failure_ = DbError{};
    database_ = Database::Open(file, last_failure_);
    // Cleared again on success, so nothing Open wrote into it on the way is reported as a failure.
    if (database_)
        last_failure_ = DbError{};
    return database_ != nullptr;
}

void Connection::Close() {
    // Results opened on this connection hold it weakly; dropping it ends them.
    database_.reset();
    ++generation_;
}

bool Connection::IsOpen() const {
    return database_ != nullptr;
}
const DbError& Connection::LastFailure() const {
    return last_failure_;
}
const std::string& Connection::File() const {
    return file_;
}

std::vector<std::string> Connection::TableNames() const {
    return database_ ? database_->TableNames() : std::vector<std::string>{};
}

std::optional<std::vector<Column>> Connection::TableColumns(std::string_view table) const {
    if (!database_)
        return std::nullopt;
    return database_->TableColumns(table);
}

bool Connection::Scan(std::string_view table, const std::function<void(const Row&)>& visit,
                      DbError& error) const {
    if (!database_) {
        error = Failure(DbErrc::NotConnected);
        return false;
    }
    return database_->Scan(table, visit, error);
}

bool Connection::ScanStored(std::string_view table, const std::function<void(const Row&)>& visit,
                            DbError& error) const {
    if (!database_) {
        error = Failure(DbErrc::NotConnected);
        return false;
    }
    return database_->ScanStored(table, visit, error);
}

// The counts come through the out-parameter of the same TableColumns call that returns the
// columns; on an unknown table the partly filled definition is dropped.
std::optional<Connection::TableDefinition> Connection::Definition(std::string_view table) const {
    if (!database_)
        return std::nullopt;
    TableDefinition definition;
    auto columns = database_->TableColumns(table, &definition.counts);
    if (!columns)
        return std::nullopt;
    definition.columns = std::move(*columns);
    return definition;
}

// ---- RecordSet ----

struct RecordSet::Result {
    std::weak_ptr<Database> source;  // the result ends when its connection closes
    std::vector<Column> columns;
    std::vector<Row> rows;
};

RecordSet::RecordSet() = default;
RecordSet::~RecordSet() = default;

void RecordSet::SetErrorBox(ErrorBox box) {
    error_box_ = std::move(box);
}

void RecordSet::Bind(Connection& connection) {
    connection_ = &connection;
}

bool RecordSet::Open(const std::string& sql, int mode) {
    Close();
    // Every failed Open ends here: the error is stored first so the box sees the same object
    // LastFailure returns, and no result exists because Close ran first.
    const auto fail = [this, &sql](DbError error) {
        last_failure_ = std::move(error);
        if (error_box_)
            error_box_(last_failure_, sql);
        return false;
    };
    // Only mode 1 is accepted; any other mode fails with that mode recorded in the error.
    if (mode != 1) {
        DbError error = Failure(DbErrc::BadOpenMode);
        error.mode = mode;
        return fail(error);
    }
    if (connection_ == nullptr)
        return fail(Failure(DbErrc::NotBound));
    // When the connection's last Connect failed, that failure is reported instead of a bare
    // NotConnected, so the box can say why the file did not open.
    if (!connection_->database_) {
        if (connection_->last_failure_.code != DbErrc::None)
            return fail(connection_->last_failure_);
        return fail(Failure(DbErrc::NotConnected));
    }
    // The worker compiles the SELECT: a bad one comes back as CompileQuery words it.
    DbError error;
    QueryResult result;
    if (!connection_->database_->Query(sql, result, error))
        return fail(error);
    result_ = std::make_unique<Result>();
    result_->source = connection_->database_;
    result_->columns = std::move(result.columns);
    result_->rows = std::move(result.rows);
    // The first row becomes current, or none (-1) for an empty result; RecordCount still returns 0
    // then.
    current_ = result_->rows.empty() ? -1 : 0;
    last_failure_ = DbError{};
    return true;
}

void RecordSet::Close() {
    result_.reset();
    current_ = -1;
}

bool RecordSet::HasResult() const {
    // A result whose Database was released by Close or a new Connect counts as no result, although
    // result_ keeps its rows until the next Open or Close.
    return result_ && !result_->source.expired();
}

bool RecordSet::Move(std::int32_t position) {
    if (!HasResult())
        return false;
    // The negative check comes first so that the unsigned cast cannot wrap; any position past the
    // last row also clears the current row.
    if (position < 0 || static_cast<std::size_t>(position) >= result_->rows.size()) {
        current_ = -1;
        return false;
    }
    current_ = position;
    return true;
}

// The field's value in the current row; nullptr with *column set when the field
// exists but no row is current, nullptr with *column null when there is no such field.
const Value* RecordSet::Field(std::string_view field, const Column** column) const {
    *column = nullptr;
    if (!HasResult())
        return nullptr;
    // The first column whose name matches case-insensitively wins; a row shorter than the column
    // list yields nullptr for a trailing field.
    for (std::size_t i = 0; i < result_->columns.size(); ++i) {
        if (!SameIgnoringAsciiCase(result_->columns[i].name, field))
            continue;
        *column = &result_->columns[i];
        if (current_ < 0)
            return nullptr;
        const Row& row = result_->rows[static_cast<std::size_t>(current_)];
        return i < row.size() ? &row[i] : nullptr;
    }
    return nullptr;
}

void RecordSet::ReadText(std::string_view field, std::string& text) const {
    const Column* column = nullptr;
    const Value* value = Field(field, &column);
    // ValueText renders the value according to its column type; a missing field, row or result
    // gives an empty string.
    text = value != nullptr ? ValueText(*value, column->type) : std::string();
}

void RecordSet::ReadInt(std::string_view field, std::int32_t& value) const {
    const Column* column = nullptr;
    const Value* cell = Field(field, &column);
    // Unknown fields and non-integer columns return without touching `value`. For an integer
    // column, NULL or no current row writes 0, and the 64-bit cell is narrowed to 32 bits by the
    // cast.
    if (column == nullptr || !IsIntegerColumn(column->type))
        return;
    const auto* integer = cell != nullptr ? std::get_if<std::int64_t>(cell) : nullptr;
    value = integer != nullptr ? static_cast<std::int32_t>(*integer) : 0;
}

void RecordSet::ReadDateTime(std::string_view field, double& value) const {
    const Column* column = nullptr;
    const Value* cell = Field(field, &column);
    const auto* date = cell != nullptr ? std::get_if<DateValue>(cell) : nullptr;
    // Any cell that is not a DateValue, NULL included, gives 0.0; otherwise the stored day count
    // is returned.
    value = date != nullptr ? date->days : 0.0;
}

std::int32_t RecordSet::RecordCount() const {
    return HasResult() ? static_cast<std::int32_t>(result_->rows.size()) : -1;
}

const std::vector<Column>& RecordSet::Columns() const {
    // A static empty vector lets the accessor return a reference even when there is no result.
    static const std::vector<Column> none;
    return HasResult() ? result_->columns : none;
}

const std::vector<Row>& RecordSet::Rows() const {
    static const std::vector<Row> none;
    return HasResult() ? result_->rows : none;
}

const DbError& RecordSet::LastFailure() const {
    return last_failure_;
}

}  // namespace mx::db
