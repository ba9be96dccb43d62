#pragma once
// Random valid question banks for the property test and its fuzz target: every value is
// one the Jet4 writer accepts, so every bank it writes must read back exactly. The banks
// lean on what real banks hold and the format makes awkward: reading passages shared word
// for word by several questions, texts at the lengths where the writer changes how it stores
// them (kept in the row, one long-value row, a chain of them, the longest it writes),
// Chinese, characters outside the BMP, right-to-left text and its marks, control characters,
// empty texts and NULLs, the smallest and largest integers. The tables' rows are the truth a
// reading is compared with. No test framework here, so that the fuzz target builds with it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "support/question_bank.h"

namespace mx::test {

// Where a bank's choices come from: a seed (the property test; the same seed gives the same
// bank) or a fuzzer's input bytes, read from the front and zeros once they run out, so that a
// short input gives a small bank and a mutated byte changes one choice.
class Draws {
  public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    Draws(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), bytes_(true) {}

    // A number in [0, n), n > 0.
    std::uint64_t Below(std::uint64_t n) {
        if (n <= 1)
            return 0;
        if (!bytes_)
            return SplitMix() % n;
        std::uint64_t value = 0;
        for (std::uint64_t span = n - 1; span > 0; span >>= 8) {
            value = value << 8 | (at_ < size_ ? data_[at_] : 0);
            ++at_;
        }
        return value % n;
    }
    // A number in [low, high].
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(high - low) + 1));
    }
    bool OneIn(std::uint64_t n) { return Below(n) == 0; }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

  private:
    std::uint64_t SplitMix() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    std::uint64_t state_ = 0;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    bool bytes_ = false;
};

// The writer's limits and the lengths at which it stores a memo differently, in UTF-16
// units (a character outside the BMP takes two).
namespace bank_limits {
inline constexpr std::size_t kInlineMemoUnits = 512;   // 1024 bytes stay in the row
inline constexpr std::size_t kOneLongValueRow = 2040;  // a page's longest row, 4080 bytes
inline constexpr std::size_t kChainPiece = 2038;       // beside each next-row pointer
inline constexpr std::size_t kLongestMemo = 0x7FFFFF;  // 0xFFFFFF bytes, rounded down to a unit
inline constexpr std::size_t kPictureUnits = 255;      // picture text(255)
inline constexpr std::size_t kConfigTitleUnits = 255;  // config title text(255)
inline constexpr std::size_t kKsmodeUnits = 10;        // ksmode text(10)
}  // namespace bank_limits

// How big the banks get: the property test keeps them small enough for many a second.
struct BankSizes {
    std::size_t max_rows = 300;
    std::size_t max_config_rows = 3;
    // Memo lengths are drawn up to this, and now and then (one text in `rare_long_in`) up to
    // `rare_long_units`.
    std::size_t max_memo_units = 9000;
    std::size_t rare_long_units = 70000;
    std::uint64_t rare_long_in = 400;
    // Once a bank holds this many units of text, its further texts are short ones.
    std::size_t budget_units = 150000;
};

// The UTF-8 bytes of code point `c`.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The kinds of text a bank holds; Mixed draws each character from any of them.
enum class Script { Ascii, Chinese, OutsideBmp, RightToLeft, Controls, Latin, Mixed };

// One character of `script` that takes at most `units_left` (>= 1) UTF-16 units.
inline char32_t DrawCharacter(Draws& draws, Script script, std::size_t units_left) {
    if (script == Script::Mixed)
        script = static_cast<Script>(draws.Below(6));
    if (script == Script::OutsideBmp && units_left < 2)
        script = Script::Chinese;
    switch (script) {
        case Script::Ascii: {
            // CSV's and SQL's own characters come often.
            static constexpr char32_t kSpecial[] = {'"', ',', '\'', '\n', '\r', ' ', ';', '[', ']'};
            return draws.OneIn(6) ? draws.Pick(kSpecial)
                                  : static_cast<char32_t>(draws.Between(0x20, 0x7E));
        }
        case Script::Chinese: {
            // Whole-hundred code points have a zero low byte, which a reader of Jet's
            // compressed text could take for a switch of mode.
            static constexpr char32_t kSpecial[] = {0x4E00, 0x5000, 0x9F00, 0x3000, 0x3002,
                                                    0xFF0C, 0xFF10, 0x9FFF, 0xFFFD};
            return draws.OneIn(8) ? draws.Pick(kSpecial)
                                  : static_cast<char32_t>(draws.Between(0x4E00, 0x9FFF));
        }
        case Script::OutsideBmp: {
            static constexpr char32_t kSpecial[] = {0x10000, 0x10FFFF, 0x1F600, 0x1F468,
                                                    0x20000, 0x2A6DF,  0x1D11E, 0xE0001};
            if (draws.OneIn(6))
                return draws.Pick(kSpecial);
            return draws.OneIn(2) ? static_cast<char32_t>(draws.Between(0x1F300, 0x1FAFF))
                                  : static_cast<char32_t>(draws.Between(0x20000, 0x2A6DF));
        }
        case Script::RightToLeft: {
            // Hebrew and Arabic letters, and the marks and overrides that turn a line round.
            static constexpr char32_t kMarks[] = {0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D,
                                                  0x202E, 0x2066, 0x2067, 0x2069, 0x061C};
            if (draws.OneIn(5))
                return draws.Pick(kMarks);
            return draws.OneIn(2) ? static_cast<char32_t>(draws.Between(0x05D0, 0x05EA))
                                  : static_cast<char32_t>(draws.Between(0x0621, 0x064A));
        }
        case Script::Controls: {
            // Every C0 and C1 control the writer takes (U+0000 included), the byte-order
            // mark, the non-characters at the end of the BMP, line and paragraph separators.
            static constexpr char32_t kOthers[] = {0x007F, 0xFEFF, 0xFFFE, 0xFFFF, 0x2028,
                                                   0x2029, 0x00AD, 0x200B, 0x200D, 0xFE0F};
            const std::uint64_t which = draws.Below(3);
            if (which == 0)
                return static_cast<char32_t>(draws.Between(0x00, 0x1F));
            if (which == 1)
                return static_cast<char32_t>(draws.Between(0x80, 0x9F));
            return draws.Pick(kOthers);
        }
        case Script::Latin:
        case Script::Mixed:
            break;
    }
    static constexpr char32_t kSpecial[] = {0x0100, 0x0400, 0x0500, 0x00A0, 0x00FF, 0x0101};
    return draws.OneIn(6) ? draws.Pick(kSpecial)
                          : static_cast<char32_t>(draws.Between(0xA0, 0x24F));
}

// A text of exactly `units` UTF-16 units. It never begins with U+FEFF, which the writer
// refuses (stored, it would begin as Jet's compressed texts do); now and then the mark comes
// right after the first character, where it is an ordinary character.
inline std::string DrawText(Draws& draws, std::size_t units) {
    const auto script = static_cast<Script>(draws.Below(7));
    const bool mark_second = draws.OneIn(40);
    std::string text;
    text.reserve(units * 3);
    for (std::size_t left = units; left > 0;) {
        char32_t c = DrawCharacter(draws, script, left);
        if (left == units && c == 0xFEFF)
            c = 0x200B;
        if (left + 1 == units && mark_second)
            c = 0xFEFF;
        AppendUtf8(text, c);
        left -= c >= 0x10000 ? 2 : 1;
    }
    return text;
}

// A length for a text column of `limit` units: every length up to the limit can come, the
// limit and the lengths next to it often.
inline std::size_t DrawTextLength(Draws& draws, std::size_t limit) {
    switch (draws.Below(4)) {
        case 0:
            return limit - std::min<std::size_t>(limit, draws.Below(3));
        case 1:
            return draws.Below(std::min<std::size_t>(limit, 12) + 1);
        default:
            return draws.Below(limit + 1);
    }
}

// A length for a memo: empty, short, at and beside each length where the writer stores the
// value another way, anywhere up to `sizes.max_memo_units`, and rarely much longer.
inline std::size_t DrawMemoLength(Draws& draws, const BankSizes& sizes) {
    using namespace bank_limits;
    static constexpr std::size_t kEdges[] = {
        kInlineMemoUnits, kOneLongValueRow, kChainPiece, 2 * kChainPiece, 3 * kChainPiece,
        4 * kChainPiece, kInlineMemoUnits / 2,
        // Lengths that just fill a row alongside other memos kept in it.
        (4060 - 34 - 60) / 2, (4060 - 34 - 60 - 1024) / 2, (4060 - 34 - 60 - 2048) / 2,
        (4060 - 34 - 60 - 3072) / 2};
    switch (draws.Below(8)) {
        case 0:
            return 0;
        case 1:
        case 2:
            return draws.Below(40);
        case 3:
        case 4: {
            const std::size_t edge =
                draws.Pick(kEdges) + static_cast<std::size_t>(draws.Between(0, 4));
            return std::min(edge - std::min<std::size_t>(edge, 2), sizes.max_memo_units);
        }
        case 5:
            if (draws.OneIn(sizes.rare_long_in))
                return draws.Below(sizes.rare_long_units + 1);
            [[fallthrough]];
        default:
            return draws.Below(sizes.max_memo_units + 1);
    }
}

// An integer for a column of [low, high]: the ends, zero and one, small numbers, any.
inline std::int64_t DrawInteger(Draws& draws, std::int64_t low, std::int64_t high) {
    switch (draws.Below(6)) {
        case 0: {
            const std::int64_t ends[] = {low, high, 0, 1, -1, low + 1, high - 1};
            return std::clamp(draws.Pick(ends), low, high);
        }
        case 1:
        case 2:
            return std::clamp<std::int64_t>(draws.Between(-3, 100), low, high);
        default:
            return draws.Between(low, high);
    }
}

struct RandomBank {
    std::vector<db::WriteTable> tables;  // config, then shiti: the values the bank must give back
    std::size_t rows = 0;                // in both tables
};

inline db::WriteValue MaybeNull(Draws& draws, db::WriteValue value) {
    return draws.OneIn(12) ? db::WriteValue{} : value;
}

// A random bank: a config table and a question table, each value one the writer takes.
inline RandomBank DrawBank(Draws& draws, const BankSizes& sizes = {}) {
    using namespace bank_limits;
    constexpr std::int64_t kLongLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kLongHigh = std::numeric_limits<std::int32_t>::max();
    std::size_t spent = 0;
    const auto text_of = [&](std::size_t units) {
        if (spent > sizes.budget_units)
            units = std::min<std::size_t>(units, 40);
        spent += units;
        return DrawText(draws, units);
    };

    RandomBank bank;
    db::WriteTable config = ConfigTable({}, {}, {});
    config.rows.clear();
    const std::size_t config_rows = draws.OneIn(8) ? draws.Below(sizes.max_config_rows + 1) : 1;
    for (std::size_t r = 0; r < config_rows; ++r) {
        static const char* kModes[] = {"km1", "km4", "KM1", "Km4", " km1", "km4 ", "km2", ""};
        db::WriteValue ksmode = draws.OneIn(4)
                                    ? db::WriteValue{text_of(DrawTextLength(draws, kKsmodeUnits))}
                                    : db::WriteValue{std::string(draws.Pick(kModes))};
        // Whole seconds from 1900-03-01 to 9999-12-31, and the first days and before.
        double date = static_cast<double>(draws.Between(61, 2958465)) +
                      static_cast<double>(draws.Below(86400)) / 86400.0;
        if (draws.OneIn(10))
            date = static_cast<double>(draws.Between(-657434, 60));
        config.rows.push_back(
            {MaybeNull(draws, ksmode), MaybeNull(draws, date),
             MaybeNull(draws, text_of(DrawTextLength(draws, kConfigTitleUnits)))});
    }

    // Passages that several questions share word for word, as reading questions do.
    std::vector<std::string> passages(draws.Below(4));
    for (std::string& passage : passages)
        passage = text_of(std::max<std::size_t>(DrawMemoLength(draws, sizes), 600));

    std::vector<Question> questions;
    const std::uint64_t row_shape = draws.Below(6);
    const std::size_t count = row_shape == 0   ? 0
                              : row_shape == 1 ? 1 + draws.Below(8)
                                               : draws.Below(sizes.max_rows + 1);
    std::int64_t next_id = DrawInteger(draws, kLongLow, kLongHigh);
    const auto memo = [&]() -> db::WriteValue {
        if (draws.OneIn(14))
            return {};
        if (!passages.empty() && draws.OneIn(3))
            return passages[draws.Below(passages.size())];
        return text_of(DrawMemoLength(draws, sizes));
    };
    for (std::size_t n = 0; n < count; ++n) {
        // A question now and then is an exact copy of an earlier one.
        if (!questions.empty() && draws.OneIn(25)) {
            questions.push_back(questions[draws.Below(questions.size())]);
            continue;
        }
        Question q;
        q.id = draws.OneIn(3) ? DrawInteger(draws, kLongLow, kLongHigh)
                              : (next_id < kLongHigh ? ++next_id : next_id);
        q.id = MaybeNull(draws, q.id);
        q.type = MaybeNull(draws, draws.OneIn(6) ? DrawInteger(draws, -32768, 32767)
                                                 : static_cast<std::int64_t>(draws.Below(3)));
        q.title = memo();
        q.item1 = memo();
        q.item2 = memo();
        q.item3 = memo();
        q.item4 = memo();
        static const char* kPictures[] = {"1.jpg",   "图1.jpg",    "交通\\sign1.jpg",
                                          "a b.bmp", "sign1.jpg.", "p.PCX"};
        q.picture = draws.OneIn(3) ? db::WriteValue{std::string(draws.Pick(kPictures))}
                                   : db::WriteValue{text_of(DrawTextLength(draws, kPictureUnits))};
        q.picture = MaybeNull(draws, q.picture);
        q.answer = MaybeNull(draws, DrawInteger(draws, kLongLow, kLongHigh));
        q.explainid = MaybeNull(draws, DrawInteger(draws, kLongLow, kLongHigh));
        questions.push_back(std::move(q));
    }
    // Now and then one question over and over (a placeholder pasted many times): enough
    // copies fill data pages alike byte for byte.
    if (!questions.empty() && draws.OneIn(8)) {
        const Question repeated = questions[draws.Below(questions.size())];
        questions.insert(
            questions.begin() + static_cast<std::ptrdiff_t>(draws.Below(questions.size() + 1)),
            draws.Below(120) + 2, repeated);
    }
    bank.rows = config.rows.size() + questions.size();
    bank.tables = {std::move(config), ShitiTable(questions)};
    return bank;
}

}  // namespace mx::test
