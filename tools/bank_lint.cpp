#include "bank_lint.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "bank_schema.h"
#include "core/ascii_case.h"
#include "core/text_rules.h"
#include "core/utf8_sequence.h"
#include "engine/paper.h"
#include "picture_files.h"
#include "profile_draws.h"

namespace mx::tools {
namespace {

using db::ColumnType;

struct Table {
    const char* name;
    const TableData& data;
    std::optional<std::size_t> Column(std::string_view column) const {
        for (std::size_t i = 0; i < data.columns.size(); ++i) {
            if (SameIgnoringAsciiCase(data.columns[i].name, column))
                return i;
        }
        return std::nullopt;
    }
};

bool IsIntegerType(ColumnType type) {
    return type == ColumnType::Byte || type == ColumnType::Int || type == ColumnType::Long;
}

bool IsNumericType(ColumnType type) {
    return IsIntegerType(type) || type == ColumnType::Money || type == ColumnType::Float ||
           type == ColumnType::Double || type == ColumnType::Numeric;
}

const char* TypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Bool:
            return "Yes/No";
        case ColumnType::Byte:
            return "Byte";
        case ColumnType::Int:
            return "Integer";
        case ColumnType::Long:
            return "Long Integer";
        case ColumnType::Money:
            return "Currency";
        case ColumnType::Float:
            return "Single";
        case ColumnType::Double:
            return "Double";
        case ColumnType::DateTime:
            return "Date/Time";
        case ColumnType::Binary:
            return "Binary";
        case ColumnType::Text:
            return "Text";
        case ColumnType::Ole:
            return "OLE Object";
        case ColumnType::Memo:
            return "Memo";
        case ColumnType::Guid:
            return "Replication ID";
        case ColumnType::Numeric:
            return "Decimal";
        case ColumnType::Unreadable:
            return "an unreadable type";
    }
    return "an unknown type";
}

const char* QuestionTypeName(std::int64_t type) {
    switch (type) {
        case 0:
            return "true/false";
        case 1:
            return "single-choice";
        case 2:
            return "multiple-choice";
        default:
            return "unknown";
    }
}

std::optional<std::int64_t> IntegerOf(const db::Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value)) {
        if (*real == static_cast<double>(static_cast<std::int64_t>(*real))) {
            return static_cast<std::int64_t>(*real);
        }
    }
    return std::nullopt;
}

std::string TextOf(const db::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return "";
}

// Blanks alone show as nothing, so they count as empty.
bool IsBlank(const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' ||
            rest.front() == '\n') {
            rest.remove_prefix(1);
        } else if (rest.starts_with("\xE3\x80\x80")) {  // the ideographic space
            rest.remove_prefix(3);
        } else {
            return false;
        }
    }
    return true;
}

// The first character GBK cannot hold, as "'X' (U+XXXX)".
std::string FirstNonGbk(const std::string& text) {
    if (Utf8ToGbkStrict(text))
        return "";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes + at, text.size() - at);
        const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
        const std::string character = text.substr(at, length);
        if (!Utf8ToGbkStrict(character)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(sequence.value));
            return "'" + character + "' (" + code + ")";
        }
        at += length;
    }
    return "";
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class Linter {
  public:
    Linter(const BankData& bank, const LintOptions& options) : bank_(bank), options_(options) {}

    std::vector<Finding> Run() {
        std::int32_t profile = 0;
        if (!bank_.config) {
            Add("config", "", "the table config is missing",
                "add a table config with the columns ksmode, explaindate and title, and one row");
        } else {
            profile = CheckConfig(Table{"config", *bank_.config});
        }
        if (!bank_.shiti) {
            Add("shiti", "", "the table shiti is missing",
                "add a table shiti with the columns id, type, title, item1 to item4, picture, "
                "answer and explainid");
        } else {
            CheckQuestions(Table{"shiti", *bank_.shiti}, profile);
        }
        return std::move(findings_);
    }

  private:
    void Add(std::string table, std::string where, std::string what, std::string fix,
             FindingLevel level = FindingLevel::Problem) {
        findings_.push_back(
            {std::move(table), std::move(where), std::move(what), std::move(fix), level});
    }

    // Columns the program reads by name; false when one is missing.
    bool CheckColumnsPresent(const Table& table, const std::vector<std::string>& names) {
        bool all = true;
        for (const std::string& name : names) {
            if (!table.Column(name)) {
                Add(table.name, "", "the column " + name + " is missing",
                    "add the column " + name + " to the table " + table.name);
                all = false;
            }
        }
        return all;
    }

    void CheckColumnType(const Table& table, const char* name, bool integer_only) {
        const auto index = table.Column(name);
        if (!index)
            return;
        const ColumnType type = table.data.columns[*index].type;
        if (integer_only ? IsIntegerType(type) : IsNumericType(type))
            return;
        Add(table.name, "",
            std::string("the column ") + name + " is " + TypeName(type) + ", which the program " +
                (integer_only ? "does not read as an integer" : "cannot use as a number"),
            std::string("make ") + name + " a Long Integer column");
    }

    void CheckGbk(const Table& table, const db::Row& row, const std::string& where,
                  const std::vector<std::string>& columns) {
        for (const std::string& name : columns) {
            const auto index = table.Column(name);
            if (!index || *index >= row.size())
                continue;
            const std::string text = TextOf(row[*index]);
            const std::string bad = FirstNonGbk(text);
            if (bad.empty())
                continue;
            Add(table.name, where, "the " + name + " text holds " + bad + ", which GBK cannot hold",
                "replace that character with one GBK has");
        }
    }

    // The optional explainbase: the program opens explainbase + "/tiku/<id>.html" in the
    // browser, so it has to be a web address.
    void CheckExplainBase(const Table& table, const db::Row& row) {
        const auto index = table.Column("explainbase");
        if (!index || *index >= row.size())
            return;
        const std::string base = TextOf(row[*index]);
        if (base.empty())
            return;
        const std::string scheme = base.substr(0, base.find(':'));
        const bool web =
            base.find("://") == scheme.size() &&
            (SameIgnoringAsciiCase(scheme, "http") || SameIgnoringAsciiCase(scheme, "https")) &&
            base.size() > scheme.size() + 3;
        if (!web) {
            Add("config", "row 1",
                "explainbase " + Quoted(base) +
                    " is not an http or https address, so the explanation links lead nowhere",
                "write the address of the site with the pages, such as "
                "https://tiku.example.org (the program adds /tiku/<explainid>.html)");
        } else if (base.back() == '/') {
            Add("config", "row 1",
                "explainbase " + Quoted(base) + " ends in /, so the addresses hold //tiku/",
                "leave out the / at the end", FindingLevel::Note);
        }
    }

    std::int32_t CheckConfig(const Table& table) {
        CheckColumnsPresent(table, {"ksmode", "explaindate", "title"});
        if (const auto index = table.Column("explaindate")) {
            const ColumnType type = table.data.columns[*index].type;
            if (type != ColumnType::DateTime) {
                Add("config", "",
                    std::string("the column explaindate is ") + TypeName(type) +
                        ", which the program does not read as a date",
                    "make explaindate a Date/Time column");
            }
        }
        if (table.data.rows.empty()) {
            Add("config", "", "the table has no row",
                "add one row with ksmode, explaindate and title");
            return 0;
        }
        if (table.data.rows.size() > 1) {
            Add("config", "",
                "the table has " + std::to_string(table.data.rows.size()) +
                    " rows; the program reads only the first",
                "delete the other rows", FindingLevel::Note);
        }
        const db::Row& row = table.data.rows.front();
        CheckGbk(table, row, "row 1", {"ksmode", "title"});
        CheckExplainBase(table, row);
        const auto ksmode_index = table.Column("ksmode");
        if (!ksmode_index)
            return 0;
        const std::string ksmode = TextOf(row[*ksmode_index]);
        const std::int32_t profile = ProfileOf(ksmode);
        if (profile == 0) {
            Add("config", "row 1", "ksmode " + Quoted(ksmode) + " selects no exam profile",
                "write km1 (100 questions in 45 minutes) or km4 (50 questions in 30 minutes), "
                "in lower case");
        }
        return profile;
    }

    void CheckQuestions(const Table& table, std::int32_t profile) {
        CheckColumnsPresent(table, {"id", "type", "title", "item1", "item2", "item3", "item4",
                                    "picture", "answer", "explainid"});
        CheckColumnType(table, "id", false);
        CheckColumnType(table, "type", true);
        CheckColumnType(table, "answer", true);
        CheckColumnType(table, "explainid", true);
        std::map<std::string, std::size_t> first_row_of_id;
        std::map<std::int64_t, std::int64_t> count_of_type;
        for (std::size_t r = 0; r < table.data.rows.size(); ++r) {
            CheckQuestion(table, r, first_row_of_id, count_of_type);
        }
        for (const TypeDraw& draw : ProfileDraws(profile)) {
            const std::int64_t have = count_of_type[draw.type];
            if (have >= draw.count)
                continue;
            Add("shiti", "",
                "only " + std::to_string(have) + " " + QuestionTypeName(draw.type) +
                    " questions (type " + std::to_string(draw.type) + "), but the profile draws " +
                    std::to_string(draw.count),
                "add at least " + std::to_string(draw.count - have) + " more");
        }
    }

    void CheckQuestion(const Table& table, std::size_t r,
                       std::map<std::string, std::size_t>& first_row_of_id,
                       std::map<std::int64_t, std::int64_t>& count_of_type) {
        const db::Row& row = table.data.rows[r];
        const auto value = [&table, &row](const char* name) -> const db::Value* {
            const auto index = table.Column(name);
            return index && *index < row.size() ? &row[*index] : nullptr;
        };
        // A column of the wrong kind has been reported once for the table already.
        const auto integer_value = [&table, &value](const char* name) -> const db::Value* {
            const auto index = table.Column(name);
            return index && IsIntegerType(table.data.columns[*index].type) ? value(name) : nullptr;
        };
        const std::string row_label = "row " + std::to_string(r + 1);
        std::string where = row_label;

        const auto id_index = table.Column("id");
        if (id_index && IsNumericType(table.data.columns[*id_index].type)) {
            const db::Value& id = row[*id_index];
            if (std::holds_alternative<db::Null>(id)) {
                Add("shiti", where, "the id is empty",
                    "give the question a positive whole number as its id");
            } else {
                const std::string text = db::ValueText(id, table.data.columns[*id_index].type);
                where = "id " + text;
                const auto integer = IntegerOf(id);
                if (!integer || *integer <= 0) {
                    Add("shiti", where, "the id " + text + " is not a positive whole number",
                        "give the question a positive whole number as its id");
                }
                const auto [first, inserted] = first_row_of_id.emplace(text, r);
                if (!inserted) {
                    where += " (" + row_label + ")";
                    Add("shiti", where,
                        "the id " + text + " is also used by row " +
                            std::to_string(first->second + 1),
                        "give one of them an id no other question has");
                }
            }
        }

        // The paper query selects on the stored value whatever the column's kind.
        if (const db::Value* type_value = value("type"); type_value && !integer_value("type")) {
            if (const auto counted = IntegerOf(*type_value))
                ++count_of_type[*counted];
        }
        std::optional<std::int64_t> type;
        if (const db::Value* type_value = integer_value("type")) {
            type = IntegerOf(*type_value);
            if (std::holds_alternative<db::Null>(*type_value)) {
                Add("shiti", where, "the type is empty",
                    "write 0 (true/false), 1 (single choice) or 2 (multiple choice)");
                type.reset();
            } else if (!type || *type < 0 || *type > 2) {
                Add("shiti", where,
                    "the type " + db::ValueText(*type_value, ColumnType::Double) +
                        " is not 0, 1 or 2, so no paper ever draws the question",
                    "write 0 (true/false), 1 (single choice) or 2 (multiple choice)");
                type.reset();
            } else {
                ++count_of_type[*type];
            }
        }

        if (type) {
            if (const db::Value* answer = integer_value("answer"))
                CheckAnswer(where, *type, *answer);
            CheckTexts(where, *type, value);
        } else if (const db::Value* title = value("title")) {
            if (IsBlank(TextOf(*title))) {
                Add("shiti", where, "the question text is empty", "write the question in title");
            }
        }
        if (const db::Value* picture = value("picture"))
            CheckPicture(where, TextOf(*picture));
        CheckGbk(table, row, where, {"title", "item1", "item2", "item3", "item4", "picture"});
    }

    void CheckAnswer(const std::string& where, std::int64_t type, const db::Value& value) {
        if (std::holds_alternative<db::Null>(value)) {
            Add("shiti", where, "the answer is empty, so the question can never be answered right",
                "write the correct answer");
            return;
        }
        const auto answer = IntegerOf(value);
        const std::string text = db::ValueText(value, ColumnType::Double);
        const std::string what =
            "the answer " + text + " is not valid for a " + QuestionTypeName(type) + " question";
        if (type == 0 && (answer != 1 && answer != 2)) {
            Add("shiti", where, what, "write 1 (the first option, 正确) or 2 (the second, 错误)");
        } else if (type == 1 && (!answer || *answer < 1 || *answer > 4)) {
            Add("shiti", where, what, "write 1 to 4 for option A to D");
        } else if (type == 2) {
            CheckMultipleAnswer(where, what, answer);
        }
    }

    // Users' answers list the ticked options' digits in ascending order, so a stored
    // answer in any other form can never match.
    void CheckMultipleAnswer(const std::string& where, const std::string& what,
                             std::optional<std::int64_t> answer) {
        const std::string digits = answer && *answer > 0 ? std::to_string(*answer) : "";
        bool ascending = !digits.empty();
        bool in_range = !digits.empty();
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (digits[i] < '1' || digits[i] > '4')
                in_range = false;
            if (i > 0 && digits[i] <= digits[i - 1])
                ascending = false;
        }
        if (ascending && in_range)
            return;
        if (in_range) {
            std::string fixed = digits;
            std::sort(fixed.begin(), fixed.end());
            fixed.erase(std::unique(fixed.begin(), fixed.end()), fixed.end());
            Add("shiti", where, what + " (its digits must be strictly ascending)",
                "write " + fixed);
        } else {
            Add("shiti", where, what,
                "write the digits 1 to 4 of the right options in ascending order, such as 134");
        }
    }

    template <typename ValueOf>
    void CheckTexts(const std::string& where, std::int64_t type, const ValueOf& value) {
        if (const db::Value* title = value("title"); title && IsBlank(TextOf(*title))) {
            Add("shiti", where, "the question text is empty", "write the question in title");
        }
        // A true/false question shows only its first two options.
        const int shown = type == 0 ? 2 : 4;
        for (int option = 1; option <= shown; ++option) {
            const std::string name = "item" + std::to_string(option);
            const db::Value* item = value(name.c_str());
            if (item == nullptr || !IsBlank(TextOf(*item)))
                continue;
            Add("shiti", where,
                "option " + std::to_string(option) + " (" + name + ") is empty but shown for a " +
                    QuestionTypeName(type) + " question",
                type == 0 ? "write the option's caption, such as 正确 or 错误"
                          : "write the option's text");
        }
    }

    void CheckPicture(const std::string& where, const std::string& name) {
        if (name.empty() || !options_.picture_folder)
            return;
        const PictureLookup lookup = FindPicture(*options_.picture_folder, name);
        const std::string folder = options_.picture_folder->string();
        switch (lookup.status) {
            case PictureStatus::Outside:
                Add("shiti", where,
                    "the picture " + Quoted(name) + " leads outside the picture folder",
                    "put the file in " + folder + " and give its name relative to that folder");
                return;
            case PictureStatus::Missing:
                Add("shiti", where, "the picture " + Quoted(name) + " is not in " + folder,
                    "add the file or correct the name");
                return;
            case PictureStatus::FoundOtherCase:
                Add("shiti", where,
                    "the picture " + Quoted(name) + " matches " +
                        Quoted(lookup.path.lexically_relative(*options_.picture_folder).string()) +
                        " only when letter case is ignored (the program accepts that)",
                    "rename the file or the entry so that they match exactly", FindingLevel::Note);
                break;
            case PictureStatus::Found:
                break;
        }
        std::ifstream in(lookup.path, std::ios::binary);
        char head[16] = {};
        in.read(head, sizeof head);
        const std::string bytes(head, static_cast<std::size_t>(in.gcount()));
        if (bytes.empty()) {
            Add("shiti", where, "the picture " + Quoted(name) + " is empty or unreadable",
                "replace it with a JPEG, BMP or GIF picture");
        } else if (!ShowsAsPicture(bytes)) {
            std::string start;
            for (std::size_t i = 0; i < std::min<std::size_t>(4, bytes.size()); ++i) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(bytes[i]));
                start += hex;
            }
            start.pop_back();
            Add("shiti", where,
                "the picture " + Quoted(name) + " starts with the bytes " + start +
                    ", which is not JPEG, BMP, GIF, icon, cursor or 8-/1-bit PCX",
                "convert it to JPEG, BMP or GIF");
        }
    }

    const BankData& bank_;
    const LintOptions& options_;
    std::vector<Finding> findings_;
};

}  // namespace

std::string FindingText(const Finding& finding) {
    std::string line = finding.level == FindingLevel::Note ? "note: " : "";
    line += finding.table;
    if (!finding.where.empty())
        line += " " + finding.where;
    line += ": " + finding.what + "; fix: " + finding.fix;
    return line;
}

std::vector<Finding> LintBank(const BankData& bank, const LintOptions& options) {
    return Linter(bank, options).Run();
}

bool HasProblems(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.level == FindingLevel::Problem; });
}

}  // namespace mx::tools
