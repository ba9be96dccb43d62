// A cell's bytes, where the row's layout found them, as the value queries read.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/little_endian.h"
#include "db/worker/mdb_file_impl.h"
#include "db/worker/mdb_text.h"

namespace mx::db {

namespace {

// The cell's string, reused from the previous row when it already holds one.
std::string& ReuseString(Value& cell) {
    if (auto* text = std::get_if<std::string>(&cell)) {
        text->clear();
        return *text;
    }
    return cell.emplace<std::string>();
}

// Numbers, dates and GUIDs: values of a fixed size at `p`, of which `size` bytes are there.
// False when fewer are; `stored_form` keeps currency as its integer count.
bool DecodeFixed(ColumnType type, const unsigned char* p, int size, bool stored_form, Value& cell) {
    const auto need = [&](int n) { return size >= n; };
    switch (type) {
        case ColumnType::Byte:
            if (!need(1))
                return false;
            cell = std::int64_t{p[0]};
            return true;
        case ColumnType::Int:
            if (!need(2))
                return false;
            cell = std::int64_t{LoadLeAs<std::int16_t>(p)};
            return true;
        case ColumnType::Long:
            if (!need(4))
                return false;
            cell = std::int64_t{LoadLeAs<std::int32_t>(p)};
            return true;
        case ColumnType::Money:
            if (!need(8))
                return false;
            if (stored_form) {
                cell = LoadLeAs<std::int64_t>(p);
            } else {
                cell = static_cast<double>(LoadLeAs<std::int64_t>(p)) / 10000.0;
            }
            return true;
        case ColumnType::Float:
            if (!need(4))
                return false;
            cell = static_cast<double>(LoadLeAs<float>(p));
            return true;
        case ColumnType::Double:
            if (!need(8))
                return false;
            cell = LoadLeAs<double>(p);
            return true;
        case ColumnType::DateTime:
            if (!need(8))
                return false;
            cell = DateValue{LoadLeAs<double>(p)};
            return true;
        case ColumnType::Guid: {
            if (!need(16))
                return false;
            char text[40];
            std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                          LoadLe32(p), LoadLe16(p + 4), LoadLe16(p + 6), p[8], p[9], p[10], p[11],
                          p[12], p[13], p[14], p[15]);
            cell = std::string(text);
            return true;
        }
        default:
            cell = Unreadable{};
            return true;
    }
}

}  // namespace

bool MdbFile::Impl::Decode(const Column& column, const MdbColumn& col, const CellPlace& field,
                           Value& cell) {
    if (column.type == ColumnType::Bool) {
        // A yes/no value lives in the row's null mask: set means yes.
        cell = std::int64_t{field.null ? 0 : 1};
        return true;
    }
    if (field.null) {
        cell = Null{};
        return true;
    }
    if (column.type == ColumnType::Unreadable) {
        cell = Unreadable{};
        return true;
    }
    if (field.start + field.size > page_size)
        return false;
    const int start = static_cast<int>(field.start);
    const int size = static_cast<int>(field.size);
    const unsigned char* p = mdb->pg_buf + start;
    switch (column.type) {
        case ColumnType::Numeric: {
            if (size < 17)
                return false;
            char* text = mdb_numeric_to_string(mdb, start, col.col_scale, col.col_prec);
            // libmdb writes "." whatever the locale; strtod would read the locale's point.
            double number = 0.0;
            if (text != nullptr)
                std::from_chars(text, text + std::strlen(text), number);
            cell = number;
            g_free(text);
            return true;
        }
        case ColumnType::Text:
        case ColumnType::Memo:
        case ColumnType::Ole:
        case ColumnType::Binary:
            return DecodeBytes(column.type, col, p, size, cell);
        default:
            return DecodeFixed(column.type, p, size, stored_form, cell);
    }
}

// Texts, long values and binary values: bytes of their own length.
bool MdbFile::Impl::DecodeBytes(ColumnType type, const MdbColumn& col, const unsigned char* p,
                                int size, Value& cell) {
    switch (type) {
        case ColumnType::Text: {
            // Never more bytes than the column holds; and in Jet4, two bytes a character
            // unless compressed (which starts FF FE): a boundary moved by a byte shows.
            if (size > col.col_size ||
                (!jet3 && size % 2 != 0 && (size < 2 || p[0] != 0xFF || p[1] != 0xFE)))
                return false;
            std::string& text = ReuseString(cell);
            if (jet3) {
                AppendCodePageText(text, p, static_cast<std::size_t>(size), code_page);
            } else {
                AppendUtf16Text(text, p, static_cast<std::size_t>(size));
            }
            return true;
        }
        case ColumnType::Memo: {
            std::string& raw = scratch;
            raw.clear();
            if (!ReadLongValue(p, static_cast<std::size_t>(size), raw))
                return false;
            std::string& text = ReuseString(cell);
            const auto* data = reinterpret_cast<const unsigned char*>(raw.data());
            if (jet3) {
                AppendCodePageText(text, data, raw.size(), code_page);
            } else {
                AppendUtf16Text(text, data, raw.size());
            }
            return true;
        }
        case ColumnType::Ole: {
            std::string& data = ReuseString(cell);
            return ReadLongValue(p, static_cast<std::size_t>(size), data);
        }
        default:  // Binary
            if (size > col.col_size)
                return false;
            ReuseString(cell).assign(reinterpret_cast<const char*>(p),
                                     static_cast<std::size_t>(size));
            return true;
    }
}

}  // namespace mx::db
