/*
 * Turns worker messages into bytes and back, and moves them whole over a stream socket. A Writer
 * builds one frame: a 4-byte length it fills in at the end, then a kind byte, then fields appended
 * in order. A Reader walks a received payload with the same field readers; its first failure is
 * sticky, so a caller can read every field and check Ok() once. Send and Receive deal only with
 * whole frames, looping over partial transfers and interrupted calls.
 */
#include "db/worker_wire.h"

#include <sys/socket.h>

#include <bit>
#include <cerrno>

#include "core/little_endian.h"

namespace mx::db::wire {

namespace {

// The cell tags on the wire: a Reader fails on any byte above Unreadable.
enum class Tag : std::uint8_t { Null = 0, Integer, Real, Date, Text, Unreadable };

void PutDouble(std::string& out, double value) {
    // The double's bit pattern goes out as a little-endian 64-bit integer, so NaN and signed zero
    // arrive unchanged.
    AppendLe(out, std::bit_cast<std::uint64_t>(value), 8);
}

}  // namespace

Writer::Writer(Kind kind) {
    // Four zero bytes hold the place of the length that Frame stores once the fields are known.
    bytes_.assign(4, '\0');
    U8(static_cast<std::uint8_t>(kind));
}

void Writer::U8(std::uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
}
void Writer::U32(std::uint32_t value) {
    AppendLe(bytes_, value, 4);
}
void Writer::U64(std::uint64_t value) {
    AppendLe(bytes_, value, 8);
}
void Writer::I32(std::int32_t value) {
    AppendLe(bytes_, static_cast<std::uint32_t>(value), 4);
}
// The size is cast to 32 bits, the length that Reader::Text reads first.
void Writer::Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_.append(text);
}

void Writer::Columns(const std::vector<Column>& columns) {
    U32(static_cast<std::uint32_t>(columns.size()));
    for (const Column& column : columns) {
        Text(column.name);
        U8(static_cast<std::uint8_t>(column.type));
        I32(column.size);
    }
}

void Writer::Error(const DbError& error) {
    U8(static_cast<std::uint8_t>(error.code));
    I32(error.position);
    U32(static_cast<std::uint32_t>(error.row));
    U32(static_cast<std::uint32_t>(error.width));
    U32(static_cast<std::uint32_t>(error.other_width));
    Text(error.table);
    Text(error.column);
    Text(error.text);
}

// Any Value alternative not matched above is sent as Null.
void Writer::RowCells(const Row& row) {
    U32(static_cast<std::uint32_t>(row.size()));
    for (const Value& value : row) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            U8(static_cast<std::uint8_t>(Tag::Integer));
            AppendLe(bytes_, static_cast<std::uint64_t>(*integer), 8);
        } else if (const auto* real = std::get_if<double>(&value)) {
            U8(static_cast<std::uint8_t>(Tag::Real));
            PutDouble(bytes_, *real);
        } else if (const auto* date = std::get_if<DateValue>(&value)) {
            U8(static_cast<std::uint8_t>(Tag::Date));
            PutDouble(bytes_, date->days);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            U8(static_cast<std::uint8_t>(Tag::Text));
            Text(*text);
        } else if (std::holds_alternative<Unreadable>(value)) {
            U8(static_cast<std::uint8_t>(Tag::Unreadable));
        } else {
            U8(static_cast<std::uint8_t>(Tag::Null));
        }
    }
}

const std::string& Writer::Frame() {
    // The length counts the kind byte and fields, not itself: a kind alone gives 1. Frame can be
    // called again after more fields, and it rewrites the prefix each time.
    const std::uint64_t length = bytes_.size() - 4;
    StoreLe(bytes_.data(), length, 4);
    return bytes_;
}

Reader::Reader(std::string_view payload) : data_(payload) {
    // The kind byte is read first. An empty payload leaves the reader failed with kind 0, which no
    // Kind names.
    kind_ = static_cast<Kind>(U8());
}

bool Reader::Take(std::size_t size, const char** bytes) {
    // at_ never passes data_.size(), so the subtraction cannot wrap. Once ok_ is false, every
    // later read fails too and yields zeros.
    if (!ok_ || data_.size() - at_ < size) {
        ok_ = false;
        return false;
    }
    *bytes = data_.data() + at_;
    at_ += size;
    return true;
}

std::uint8_t Reader::U8() {
    const char* p = nullptr;
    return Take(1, &p) ? static_cast<std::uint8_t>(*p) : 0;
}
std::uint32_t Reader::U32() {
    const char* p = nullptr;
    return Take(4, &p) ? static_cast<std::uint32_t>(LoadLe(p, 4)) : 0;
}
std::uint64_t Reader::U64() {
    const char* p = nullptr;
    return Take(8, &p) ? LoadLe(p, 8) : 0;
}
std::int32_t Reader::I32() {
    return static_cast<std::int32_t>(U32());
}
std::string Reader::Text() {
    const std::uint32_t size = U32();
    const char* p = nullptr;
    return Take(size, &p) ? std::string(p, size) : std::string();
}

DbError Reader::Error() {
    DbError error;
    const std::uint8_t code = U8();
    // A code past kLastDbErrc fails the reader and is reported as None, so no out-of-range DbErrc
    // is made.
    if (code > static_cast<std::uint8_t>(kLastDbErrc))
        ok_ = false;
    error.code = ok_ ? static_cast<DbErrc>(code) : DbErrc::None;
    error.position = I32();
    error.row = U32();
    error.width = U32();
    error.other_width = U32();
    error.table = Text();
    error.column = Text();
    error.text = Text();
    return error;
}

std::vector<Column> Reader::Columns() {
    std::vector<Column> columns;
    const std::uint32_t count = U32();
    // Each column takes at least 9 bytes: a count beyond what is left is malformed.
    if (count > (data_.size() - at_) / 9) {
        ok_ = false;
        return columns;
    }
    columns.reserve(count);
    for (std::uint32_t i = 0; i < count && ok_; ++i) {
        Column column;
        column.name = Text();
        const std::uint8_t type = U8();
        // An unknown type byte becomes Unreadable instead of failing the message.
        column.type = type <= static_cast<std::uint8_t>(ColumnType::Unreadable)
                          ? static_cast<ColumnType>(type)
                          : ColumnType::Unreadable;
        column.size = I32();
        columns.push_back(std::move(column));
    }
    return columns;
}

bool Reader::RowCells(Row& row) {
    const std::uint32_t count = U32();
    // Each cell takes at least its tag byte, so a count above the bytes left cannot be real. It is
    // checked before resize allocates.
    if (!ok_ || count > data_.size() - at_) {
        ok_ = false;
        return false;
    }
    row.resize(count);
    const char* p = nullptr;
    for (Value& value : row) {
        switch (static_cast<Tag>(U8())) {
            case Tag::Null:
                value = Null{};
                break;
            case Tag::Integer:
                value = Take(8, &p) ? static_cast<std::int64_t>(LoadLe(p, 8)) : 0;
                break;
            case Tag::Real:
            case Tag::Date: {
                // Both tags share this case; U8 has just taken the tag, so it is the byte before
                // at_.
                const bool date = data_[at_ - 1] == static_cast<char>(Tag::Date);
                double real = 0;
                // A short payload leaves real at 0 and fails the reader, and the check after the
                // switch returns false.
                if (Take(8, &p))
                    real = LoadLeAs<double>(p);
                if (date) {
                    value = DateValue{real};
                } else {
                    value = real;
                }
                break;
            }
            case Tag::Text:
                value = Text();
                break;
            case Tag::Unreadable:
                value = Unreadable{};
                break;
            default:
                ok_ = false;
                break;
        }
        if (!ok_)
            return false;
    }
    return true;
}

bool Send(int socket, std::string_view frame) {
    while (!frame.empty()) {
        // MSG_NOSIGNAL: a side that has gone must not end this one with SIGPIPE.
        const ssize_t sent = send(socket, frame.data(), frame.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        // A send of 0 bytes is taken as the peer gone; looping on it could spin forever.
        if (sent <= 0)
            return false;
        // A partial send leaves the rest of the frame for the next pass.
        frame.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

namespace {

bool ReceiveExactly(int socket, char* into, std::size_t size) {
    while (size > 0) {
        const ssize_t got = recv(socket, into, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // A recv of 0 is the end of the stream; a message cut short fails the same way.
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool ReceiveRest(int socket, const char* length, std::string& payload) {
    const auto size = static_cast<std::uint32_t>(LoadLe(length, 4));
    // Every message has at least its kind byte, so 0 is malformed. The upper bound is checked
    // before resize, so a garbled length cannot make it allocate a gigabyte or more.
    if (size == 0 || size > kLargestMessage)
        return false;
    payload.resize(size);
    return ReceiveExactly(socket, payload.data(), size);
}

}  // namespace

// Reads the 4-byte length prefix that Writer::Frame stores, then exactly that many bytes.
bool Receive(int socket, std::string& payload) {
    char length[4];
    if (!ReceiveExactly(socket, length, sizeof length))
        return false;
    return ReceiveRest(socket, length, payload);
}

}  // namespace mx::db::wire
