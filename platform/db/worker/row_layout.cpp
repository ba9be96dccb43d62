#include "db/worker/row_layout.h"

#include <algorithm>
#include <utility>

#include "core/little_endian.h"

namespace mx::db {

namespace {

// Jet's type codes, as the definition gives them.
constexpr int kBool = 0x01;
constexpr int kByte = 0x02;
constexpr int kInt = 0x03;
constexpr int kLong = 0x04;
constexpr int kMoney = 0x05;
constexpr int kFloat = 0x06;
constexpr int kDouble = 0x07;
constexpr int kDateTime = 0x08;
constexpr int kText = 0x0A;
constexpr int kOle = 0x0B;
constexpr int kMemo = 0x0C;
constexpr int kGuid = 0x0F;
constexpr int kNumeric = 0x10;
constexpr int kBigInt = 0x13;
constexpr int kUnknown0E = 0x0E;
constexpr int kLastType = 0x14;  // extended date/time, the newest Access knows

// The size a number of `type` takes, or 0 for types whose size the definition says.
unsigned NumberWidth(int type) {
    switch (type) {
        case kByte:
            return 1;
        case kInt:
            return 2;
        case kLong:
        case kFloat:
            return 4;
        case kMoney:
        case kDouble:
        case kDateTime:
            return 8;
        case kGuid:
            return 16;
        default:
            return 0;
    }
}

bool IsLongOrText(int type) {
    return type == kText || type == kOle || type == kMemo;
}

bool AlwaysFixed(int type) {
    return type == kBool || type == kFloat || (NumberWidth(type) > 4) || type == kNumeric ||
           type == kBigInt || type == kLastType;
}

bool MaskBit(const unsigned char* mask, unsigned bit) {
    return (mask[bit / 8] & (1u << (bit % 8))) != 0;
}

}  // namespace

bool LayoutHolds(const TableLayout& layout) {
    std::vector<std::pair<unsigned, unsigned>> fixed;  // start, end
    std::vector<unsigned> bits;
    std::vector<unsigned> var_indexes;
    for (const LayoutColumn& column : layout.columns) {
        if (column.type <= 0 || column.type > kLastType || column.type == kUnknown0E)
            return false;
        const unsigned width = NumberWidth(column.type);
        if (width != 0 && column.size != width)
            return false;
        // Access keeps small integers among the variable values at times, and fixed-size
        // binary among the fixed ones; never text or long values among the fixed, nor the
        // other numbers among the variable.
        if (column.fixed ? IsLongOrText(column.type) : AlwaysFixed(column.type))
            return false;
        if (column.null_bit >= layout.max_columns)
            return false;
        bits.push_back(column.null_bit);
        if (!column.fixed) {
            var_indexes.push_back(column.var_index);
        } else if (column.type != kBool) {  // a yes/no value lives in the NULL mask
            fixed.emplace_back(column.fixed_offset, column.fixed_offset + column.size);
        }
    }
    // Rows keep the variable offsets of deleted columns too, but never more columns than
    // a row can have: the fixed ones count against the same most.
    const auto fixed_count = static_cast<unsigned>(layout.columns.size() - var_indexes.size());
    for (const unsigned index : var_indexes) {
        if (!layout.variable_rows || index + fixed_count >= layout.max_columns)
            return false;
    }
    std::sort(fixed.begin(), fixed.end());
    for (std::size_t i = 1; i < fixed.size(); ++i) {
        if (fixed[i].first < fixed[i - 1].second)
            return false;
    }
    std::sort(bits.begin(), bits.end());
    std::sort(var_indexes.begin(), var_indexes.end());
    return std::adjacent_find(bits.begin(), bits.end()) == bits.end() &&
           std::adjacent_find(var_indexes.begin(), var_indexes.end()) == var_indexes.end();
}

RowCracker::RowCracker(TableLayout layout)
    : layout_(std::move(layout)), cells_(layout_.columns.size()) {}

// The variable offsets and the end of the data, into offsets_; false when they do not fit
// in the row's end or are out of order.
bool RowCracker::ReadOffsets(const unsigned char* row, std::size_t size, std::size_t mask_bytes,
                             std::size_t count_bytes) {
    offsets_.clear();
    if (!layout_.jet3) {
        if (size < count_bytes + mask_bytes + 2)
            return false;
        const std::size_t entries = LoadLe16(row + size - mask_bytes - 2);
        // The end of the data, the offsets, their count and the mask end the row exactly.
        const std::size_t trailer = 2 * (entries + 1) + 2 + mask_bytes;
        if (count_bytes + trailer > size)
            return false;
        for (std::size_t i = 0; i <= entries; ++i)
            offsets_.push_back(LoadLe16(row + size - mask_bytes - 4 - 2 * i));
        if (offsets_.back() + trailer != size)
            return false;
    } else {
        // One byte each, counted from the row's start, the high part in a table of jumps:
        // the column at which each next 256 bytes begin (one more entry, 0xFF, may pad it).
        if (size < count_bytes + mask_bytes + 1)
            return false;
        const std::size_t entries = row[size - mask_bytes - 1];
        std::size_t jumps = (size - 1) / 256;
        if (size < count_bytes + mask_bytes + 1 + jumps + entries + 1)
            return false;
        const std::size_t table_end = size - 1 - mask_bytes - jumps - 1;  // the first entry
        if ((table_end - entries) / 256 < jumps)
            --jumps;
        std::size_t used = 0;
        for (std::size_t i = 0; i <= entries; ++i) {
            if (used < jumps && i == row[size - 1 - mask_bytes - used - 1])
                ++used;
            offsets_.push_back(row[table_end - i] + 256 * used);
        }
        // The data ends where the end offset itself is kept, or before.
        if (offsets_.back() > table_end - entries)
            return false;
    }
    if (offsets_.front() < count_bytes)
        return false;
    return std::is_sorted(offsets_.begin(), offsets_.end());
}

bool RowCracker::Crack(const unsigned char* page, std::size_t start, std::size_t size) {
    bad_column_ = kNoColumn;
    const unsigned char* row = page + start;
    const std::size_t count_bytes = layout_.jet3 ? 1 : 2;
    if (size <= count_bytes)
        return false;
    const std::size_t row_columns = layout_.jet3 ? row[0] : LoadLe16(row);
    if (row_columns == 0 || row_columns > layout_.max_columns)
        return false;
    const std::size_t mask_bytes = (row_columns + 7) / 8;
    if (count_bytes + mask_bytes > size)
        return false;
    const unsigned char* mask = row + size - mask_bytes;
    std::size_t entries = 0;
    std::size_t fixed_end = size - mask_bytes;  // where the fixed-size values must end
    if (layout_.variable_rows) {
        if (!ReadOffsets(row, size, mask_bytes, count_bytes))
            return false;
        entries = offsets_.size() - 1;
        if (entries > row_columns)
            return false;
        fixed_end = offsets_.front();
    }
    // A row written before columns were added holds fewer: the first fixed columns in the
    // table's order, and the variable ones its offsets reach. The others are NULL in it.
    const std::size_t row_fixed = row_columns - entries;
    std::size_t fixed_found = 0;
    std::size_t fixed_used = count_bytes;  // the end of the last fixed value the row holds
    for (std::size_t c = 0; c < layout_.columns.size(); ++c) {
        const LayoutColumn& column = layout_.columns[c];
        CellPlace& cell = cells_[c];
        cell = CellPlace{};
        if (column.fixed) {
            if (fixed_found >= row_fixed)
                continue;
            ++fixed_found;
            if (column.null_bit >= row_columns ||
                count_bytes + column.fixed_offset + column.size > fixed_end) {
                bad_column_ = c;
                return false;
            }
            cell = {!MaskBit(mask, column.null_bit), start + count_bytes + column.fixed_offset,
                    column.size};
            if (column.type != kBool)
                fixed_used = std::max<std::size_t>(fixed_used,
                                                   count_bytes + column.fixed_offset + column.size);
            continue;
        }
        if (column.var_index >= entries)
            continue;
        const std::size_t from = offsets_[column.var_index];
        const std::size_t bytes = offsets_[column.var_index + 1] - from;
        const bool null = column.null_bit >= row_columns || !MaskBit(mask, column.null_bit);
        // A NULL keeps no bytes: bytes there under a NULL bit are a value hidden.
        if (column.null_bit >= row_columns || (null && bytes != 0)) {
            bad_column_ = c;
            return false;
        }
        cell = {null, start + from, bytes};
    }
    // Where no column was ever deleted (their bytes stay in old rows), the fixed values
    // the row holds fill the room before its variable data exactly: a row whose first
    // offset or column count moved leaves room over.
    return layout_.columns.size() != layout_.max_columns || fixed_used == fixed_end;
}

}  // namespace mx::db
