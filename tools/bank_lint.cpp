#include "bank_lint.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "bank_schema.h"
#include "core/ascii_case.h"
#include "db/sql_expr.h"
#include "engine/explanation_address.h"
#include "engine/paper.h"
#include "finding_words.h"
#include "gbk_ranges.h"
#include "ksmode_fix.h"
#include "picture_files.h"
#include "profile_draws.h"
#include "repeated_ids.h"
#include "terminal_text.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

using db::ColumnType;

bool IsIntegerType(ColumnType type) {
    return type == ColumnType::Byte || type == ColumnType::Int || type == ColumnType::Long;
}

bool IsNumericType(ColumnType type) {
    return IsIntegerType(type) || type == ColumnType::Money || type == ColumnType::Float ||
           type == ColumnType::Double || type == ColumnType::Numeric;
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

const std::string& TextOf(const db::Value& value) {
    static const std::string none;
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : none;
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

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// The engine hands Rnd a single: from this size on, an id leaves no room for the seed's
// fraction, and the question's place in the random order is the same on every paper.
constexpr double kLargestSeededId = 16777216.0;

// The column positions the rules read, looked up once per table.
struct ColumnIndex {
    const std::vector<db::Column>* columns = nullptr;
    std::optional<std::size_t> Find(std::string_view name) const {
        for (std::size_t i = 0; i < columns->size(); ++i) {
            if (SameIgnoringAsciiCase((*columns)[i].name, name))
                return i;
        }
        return std::nullopt;
    }
};

struct TypeIds {
    std::int64_t drawn = 0;  // rows the paper query selects for this type
    std::int64_t small = 0;  // of which with an id below kLargestSeededId
};

// Where a row's findings are: "id 17", or "row 5" while the id is unusable. Worded only
// for a finding, since nearly every row of a bank has none.
struct RowPlace {
    std::size_t row = 0;            // 1-based
    const db::Value* id = nullptr;  // the row's id, once it can name the row
    ColumnType id_type = ColumnType::Long;
    std::string Text() const {
        return id != nullptr ? IdLabel(db::ValueText(*id, id_type)) : RowLabel(row);
    }
};

}  // namespace

struct BankLinter::State {
    State(const LintOptions& lint_options, FindingSink finding_sink)
        : options(lint_options), sink(std::move(finding_sink)) {}

    LintOptions options;
    FindingSink sink;

    // config: only the first row matters to the program; the others are counted.
    bool config_open = false;
    std::vector<db::Column> config_columns;
    std::size_t config_rows = 0;
    db::Row config_first;
    std::int32_t profile = 0;

    // shiti
    std::vector<db::Column> columns;
    std::optional<std::size_t> id, type, title, answer, picture;
    std::optional<std::size_t> items[4];
    std::size_t rows = 0;
    RepeatedIds whole_ids;                                // ids that are whole numbers
    std::map<std::string, std::uint32_t> fractional_ids;  // the rare others, by text
    std::map<std::int64_t, TypeIds> types;                // as the paper query counts them
    std::vector<std::pair<std::size_t, std::string>> gbk_columns;
    bool picture_folders_noted = false;

    void Add(std::string table, std::string where, std::string what, std::string fix,
             FindingLevel level = FindingLevel::Problem) {
        sink(Finding{std::move(table), std::move(where), std::move(what), std::move(fix), level});
    }
    void Add(std::string table, const RowPlace& where, std::string what, std::string fix,
             FindingLevel level = FindingLevel::Problem) {
        Add(std::move(table), where.Text(), std::move(what), std::move(fix), level);
    }

    // Columns the program reads by name; false when one is missing.
    void CheckColumnsPresent(const char* table, const std::vector<db::Column>& table_columns,
                             const std::vector<std::string>& names) {
        const ColumnIndex index{&table_columns};
        for (const std::string& name : names) {
            if (!index.Find(name)) {
                Add(table, "",
                    Fill(Translate("the column {column} is missing"), {{"column", name}}),
                    Fill(Translate("add the column {column} to the table {table}"),
                         {{"column", name}, {"table", table}}));
            }
        }
    }

    void CheckColumnType(const char* name, bool integer_only) {
        const auto index = ColumnIndex{&columns}.Find(name);
        if (!index)
            return;
        const ColumnType column_type = columns[*index].type;
        if (integer_only ? IsIntegerType(column_type) : IsNumericType(column_type))
            return;
        Add("shiti", "",
            Fill(integer_only ? Translate("the column {column} is {type}, which the program "
                                          "does not read as an integer")
                              : Translate("the column {column} is {type}, which the program "
                                          "cannot use as a number"),
                 {{"column", name}, {"type", TypeName(column_type)}}),
            Fill(Translate("make {column} a Long Integer column"), {{"column", name}}));
    }

    void CheckGbk(const char* table, const std::vector<db::Column>& table_columns,
                  const db::Row& row, const RowPlace& where,
                  const std::vector<std::string>& names) {
        const ColumnIndex index{&table_columns};
        for (const std::string& name : names) {
            const auto at = index.Find(name);
            if (!at || *at >= row.size())
                continue;
            CheckGbkText(table, where, name, row[*at]);
        }
    }

    // The optional explainbase: the program opens explainbase + "/tiku/<id>.html" in the
    // browser when that is a web address, and refuses any other, which the desktop would
    // open as a file, a program or a share on the user's computer.
    void CheckExplainBase(const db::Row& row) {
        const auto index = ColumnIndex{&config_columns}.Find("explainbase");
        if (!index || *index >= row.size())
            return;
        const std::string base = TextOf(row[*index]);
        if (base.empty())
            return;
        if (!IsWebExplainBase(base)) {
            Add("config", RowLabel(1),
                Fill(Translate("explainbase \"{value}\" is not an http or https address, and "
                               "the desktop would open its links as a file, a program or a share "
                               "on this computer; the program refuses it and opens its own "
                               "explanation site instead"),
                     {{"value", base}}),
                Translate("write the address of the site with the pages, such as "
                          "https://tiku.example.org (the program adds /tiku/<explainid>.html)"));
        } else if (base.back() == '/') {
            Add("config", RowLabel(1),
                Fill(Translate("explainbase \"{value}\" ends in /, so the addresses hold //tiku/"),
                     {{"value", base}}),
                Translate("leave out the / at the end"), FindingLevel::Note);
        }
    }

    void CheckGbkText(const char* table, const RowPlace& where, const std::string& name,
                      const db::Value& value) {
        const std::string* text = std::get_if<std::string>(&value);
        if (text == nullptr)
            return;
        const std::optional<NonGbk> bad = FirstNonGbk(*text);
        if (!bad)
            return;
        Add(table, where,
            Fill(Translate("the {column} text holds '{character}' ({code}), which GBK cannot hold"),
                 {{"column", name}, {"character", bad->character}, {"code", bad->code}}),
            Translate("replace that character with one GBK has"));
    }

    void StartConfig(const std::vector<db::Column>& table_columns) {
        config_open = true;
        config_columns = table_columns;
        CheckColumnsPresent("config", config_columns, {"ksmode", "explaindate", "title"});
        if (const auto index = ColumnIndex{&config_columns}.Find("explaindate")) {
            const ColumnType column_type = config_columns[*index].type;
            if (column_type != ColumnType::DateTime) {
                Add("config", "",
                    Fill(Translate("the column {column} is {type}, which the program does not "
                                   "read as a date"),
                         {{"column", "explaindate"}, {"type", TypeName(column_type)}}),
                    Fill(Translate("make {column} a Date/Time column"),
                         {{"column", "explaindate"}}));
            }
        }
    }

    void EndConfig() {
        if (!config_open)
            return;
        config_open = false;
        if (config_rows == 0) {
            Add("config", "", Translate("the table has no row"),
                Translate("add one row with ksmode, explaindate and title"));
            return;
        }
        if (config_rows > 1) {
            Add("config", "",
                Fill(Translate("the table has {count} rows; the program reads only the first"),
                     {{"count", Number(static_cast<std::int64_t>(config_rows))}}),
                Translate("delete the other rows"), FindingLevel::Note);
        }
        CheckGbk("config", config_columns, config_first, RowPlace{1}, {"ksmode", "title"});
        CheckExplainBase(config_first);
        const auto ksmode_index = ColumnIndex{&config_columns}.Find("ksmode");
        if (!ksmode_index || *ksmode_index >= config_first.size())
            return;
        const std::string ksmode = TextOf(config_first[*ksmode_index]);
        profile = ProfileOf(ksmode);
        if (profile == 0) {
            Add("config", RowLabel(1),
                Fill(Translate("ksmode \"{value}\" selects no exam profile"), {{"value", ksmode}}),
                KsmodeFix(ksmode));
        }
    }

    void StartQuestions(const std::vector<db::Column>& table_columns) {
        columns = table_columns;
        CheckColumnsPresent("shiti", columns,
                            {"id", "type", "title", "item1", "item2", "item3", "item4", "picture",
                             "answer", "explainid"});
        CheckColumnType("id", false);
        CheckColumnType("type", true);
        CheckColumnType("answer", true);
        CheckColumnType("explainid", true);
        const ColumnIndex index{&columns};
        const auto numeric = [&](const char* name,
                                 bool integer_only) -> std::optional<std::size_t> {
            const auto at = index.Find(name);
            if (!at)
                return std::nullopt;
            const ColumnType column_type = columns[*at].type;
            return (integer_only ? IsIntegerType(column_type) : IsNumericType(column_type))
                       ? at
                       : std::nullopt;
        };
        // A column of the wrong kind has been reported once for the table already.
        id = numeric("id", false);
        type = index.Find("type");
        answer = numeric("answer", true);
        title = index.Find("title");
        picture = index.Find("picture");
        for (int option = 0; option < 4; ++option)
            items[option] = index.Find("item" + std::to_string(option + 1));
        for (const char* name : {"title", "item1", "item2", "item3", "item4", "picture"}) {
            if (const auto at = index.Find(name))
                gbk_columns.emplace_back(*at, name);
        }
    }

    const db::Value* Cell(const db::Row& row, const std::optional<std::size_t>& at) const {
        return at && *at < row.size() ? &row[*at] : nullptr;
    }

    void QuestionRow(const db::Row& row) {
        const std::size_t r = rows++;
        RowPlace where{r + 1};
        if (const db::Value* id_value = Cell(row, id))
            CheckId(*id_value, r, where);

        // The paper query selects on the stored value whatever the column's kind, as its
        // WHERE compares: numerically, text only when all of it is a number.
        std::optional<std::int64_t> drawn_type;
        if (const db::Value* type_value = Cell(row, type)) {
            drawn_type = DrawnType(*type_value, where);
            if (drawn_type) {
                TypeIds& seen = types[*drawn_type];
                ++seen.drawn;
                db::SqlNumber number;
                const db::Value* id_value = Cell(row, id);
                if (id_value == nullptr || !db::ValueNumber(*id_value, number) || number.null ||
                    std::fabs(number.value) < kLargestSeededId) {
                    ++seen.small;
                }
            }
        }
        std::optional<std::int64_t> question_type;
        if (type && IsIntegerType(columns[*type].type)) {
            if (const db::Value* type_value = Cell(row, type)) {
                question_type = IntegerOf(*type_value);
                if (std::holds_alternative<db::Null>(*type_value)) {
                    Add("shiti", where, Translate("the type is empty"), TypeFix());
                    question_type.reset();
                } else if (!question_type || *question_type < 0 || *question_type > 2) {
                    Add("shiti", where,
                        Fill(Translate("the type {type} is not 0, 1 or 2, so no paper ever draws "
                                       "the question"),
                             {{"type", db::ValueText(*type_value, ColumnType::Double)}}),
                        TypeFix());
                    question_type.reset();
                }
            }
        }

        if (question_type) {
            if (const db::Value* answer_value = Cell(row, answer))
                CheckAnswer(where, *question_type, *answer_value);
            CheckTexts(row, where, *question_type);
        } else if (const db::Value* title_value = Cell(row, title)) {
            if (IsBlank(TextOf(*title_value))) {
                Add("shiti", where, Translate("the question text is empty"),
                    Translate("write the question in title"));
            }
        }
        if (const db::Value* picture_value = Cell(row, picture))
            CheckPicture(where, TextOf(*picture_value));
        for (const auto& [at, name] : gbk_columns) {
            if (at < row.size())
                CheckGbkText("shiti", where, name, row[at]);
        }
    }

    // The id's own checks; from then on the id names the row, unless it is empty.
    void CheckId(const db::Value& value, std::size_t r, RowPlace& where) {
        if (std::holds_alternative<db::Null>(value)) {
            Add("shiti", where, Translate("the id is empty"),
                Translate("give the question a positive whole number as its id"));
            return;
        }
        where.id = &value;
        where.id_type = columns[*id].type;
        const auto integer = IntegerOf(value);
        if (!integer || *integer <= 0) {
            Add("shiti", where,
                Fill(Translate("the id {id} is not a positive whole number"),
                     {{"id", db::ValueText(value, where.id_type)}}),
                Translate("give the question a positive whole number as its id"));
        }
        // Ids used twice are found once the whole table has been seen.
        if (integer) {
            whole_ids.Add(static_cast<std::uint32_t>(r), *integer);
            return;
        }
        const std::string text = db::ValueText(value, where.id_type);
        if (const auto [first, inserted] =
                fractional_ids.emplace(text, static_cast<std::uint32_t>(r));
            !inserted) {
            Add("shiti", IdRowLabel(text, r + 1),
                Fill(Translate("the id {id} is also used by row {row}"),
                     {{"id", text}, {"row", Number(std::int64_t{first->second} + 1)}}),
                Translate("give one of them an id no other question has"));
        }
    }

    // The type under which the paper query selects the row, if any.
    std::optional<std::int64_t> DrawnType(const db::Value& value, const RowPlace& where) {
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            return *integer;
        db::SqlNumber number;
        if (!db::ValueNumber(value, number)) {
            Add("shiti", where,
                Fill(Translate(
                         "the type \"{type}\" is not a number, so every paper query fails with "
                         "a type mismatch"),
                     {{"type", TextOf(value)}}),
                TypeFix());
            return std::nullopt;
        }
        if (number.null || number.value != std::floor(number.value) ||
            std::fabs(number.value) > 1e18) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number.value);
    }

    void EndQuestions() {
        ReportRepeatedIds();
        for (const TypeDraw& draw : ProfileDraws(profile)) {
            const TypeIds seen = types[draw.type];
            if (seen.drawn < draw.count) {
                Add("shiti", "",
                    Fill(Translate("only {count} {kind} questions (type {type}), but the profile "
                                   "draws {draws}"),
                         {{"count", Number(seen.drawn)},
                          {"kind", QuestionTypeName(draw.type)},
                          {"type", Number(draw.type)},
                          {"draws", Number(draw.count)}}),
                    Fill(Translate("add at least {count} more"),
                         {{"count", Number(draw.count - seen.drawn)}}));
            }
            if (seen.drawn > 0 && seen.small == 0) {
                Add("shiti", "",
                    Fill(Translate("every {kind} question (type {type}) has an id of 16777216 or "
                                   "more, where the random order loses the paper's seed: every "
                                   "paper draws the same {kind} questions in the same order"),
                         {{"kind", QuestionTypeName(draw.type)}, {"type", Number(draw.type)}}),
                    Translate("renumber the questions with smaller ids, such as 1, 2, 3 and on"));
            }
        }
    }

    void ReportRepeatedIds() {
        whole_ids.Report([&](std::int64_t value, std::uint32_t row, std::uint32_t first_row) {
            const std::string text = std::to_string(value);
            Add("shiti", IdRowLabel(text, std::size_t{row} + 1),
                Fill(Translate("the id {id} is also used by row {row}"),
                     {{"id", text}, {"row", Number(std::int64_t{first_row} + 1)}}),
                Translate("give one of them an id no other question has"));
        });
    }

    void CheckAnswer(const RowPlace& where, std::int64_t question_type, const db::Value& value) {
        if (std::holds_alternative<db::Null>(value)) {
            // The program reads an empty answer as 0, which is also an unanswered question.
            Add("shiti", where,
                Translate("the answer is empty, which the program reads as 0: the question counts "
                          "as right when it is left unanswered and wrong whenever it is answered"),
                Translate("write the correct answer"));
            return;
        }
        const auto number = IntegerOf(value);
        const std::string text = db::ValueText(value, ColumnType::Double);
        if (question_type == 0 && (number != 1 && number != 2)) {
            Add("shiti", where, InvalidAnswer(text, question_type),
                Translate("write 1 (the first option, true) or 2 (the second option, false)"));
        } else if (question_type == 1 && (!number || *number < 1 || *number > 4)) {
            Add("shiti", where, InvalidAnswer(text, question_type),
                Translate("write 1 to 4 for option A to D"));
        } else if (question_type == 2) {
            CheckMultipleAnswer(where, text, number);
        }
    }

    // Users' answers list the ticked options' digits in ascending order, so a stored
    // answer in any other form can never match.
    static std::string InvalidAnswer(const std::string& text, std::int64_t question_type) {
        return Fill(Translate("the answer {answer} is not valid for a {kind} question"),
                    {{"answer", text}, {"kind", QuestionTypeName(question_type)}});
    }

    void CheckMultipleAnswer(const RowPlace& where, const std::string& text,
                             std::optional<std::int64_t> number) {
        const std::string digits = number && *number > 0 ? std::to_string(*number) : "";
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
            Add("shiti", where,
                Fill(Translate("the answer {answer} is not valid for a multiple-choice question "
                               "(its digits must be strictly ascending)"),
                     {{"answer", text}}),
                Fill(Translate("write {answer}"), {{"answer", fixed}}));
        } else {
            Add("shiti", where, InvalidAnswer(text, 2),
                Translate("write the digits 1 to 4 of the right options in ascending order, such "
                          "as 134"));
        }
    }

    void CheckTexts(const db::Row& row, const RowPlace& where, std::int64_t question_type) {
        if (const db::Value* title_value = Cell(row, title);
            title_value && IsBlank(TextOf(*title_value))) {
            Add("shiti", where, Translate("the question text is empty"),
                Translate("write the question in title"));
        }
        // A true/false question shows only its first two options.
        const int shown = question_type == 0 ? 2 : 4;
        for (int option = 1; option <= shown; ++option) {
            const db::Value* item = Cell(row, items[option - 1]);
            if (item == nullptr || !IsBlank(TextOf(*item)))
                continue;
            const std::string name = "item" + std::to_string(option);
            Add("shiti", where,
                Fill(Translate("option {option} ({column}) is empty but shown for a {kind} "
                               "question"),
                     {{"option", Number(option)},
                      {"column", name},
                      {"kind", QuestionTypeName(question_type)}}),
                question_type == 0 ? Translate("write the option's caption, such as true or false")
                                   : Translate("write the option's text"));
        }
    }

    // The ways a Windows bank's name finds its file that only the program's lookup allows
    // (core/picture_path.h): the picture shows, but other programs would not find the file.
    void NoteLeniency(const RowPlace& where, const std::string& name, const PictureLookup& lookup) {
        const std::string file = lookup.text;
        if (lookup.leniency & kPictureOtherCase) {
            Add("shiti", where,
                Fill(Translate("the picture \"{picture}\" matches \"{file}\" only when letter case "
                               "is ignored (the program accepts that)"),
                     {{"picture", name}, {"file", file}}),
                Translate("rename the file or the entry so that they match exactly"),
                FindingLevel::Note);
        }
        if (lookup.leniency & kPictureTrailingDots) {
            Add("shiti", where,
                Fill(Translate("the picture \"{picture}\" matches \"{file}\" only when the dots "
                               "and blanks at the end of a name are dropped, as Windows does (the "
                               "program accepts that)"),
                     {{"picture", name}, {"file", file}}),
                Translate("remove the dots and blanks at the end of the name in the bank"),
                FindingLevel::Note);
        }
        if (lookup.leniency & kPictureGbkName) {
            Add("shiti", where,
                Fill(Translate("the picture \"{picture}\" is the file \"{file}\", whose name is "
                               "stored in the GBK encoding, as zip files made on Windows store "
                               "names (the program accepts that, but other programs show the "
                               "name garbled)"),
                     {{"picture", name}, {"file", file}}),
                Fill(Translate("rename the folder's files to UTF-8 names with the command "
                               "convmv -f gbk -t utf8 -r --notest {folder} (Debian package "
                               "convmv; without --notest it only lists what it would rename)"),
                     {{"folder", ShellWord(options.picture_folder->string())}}),
                FindingLevel::Note);
        }
    }

    void CheckPicture(const RowPlace& where, const std::string& name) {
        if (name.empty() || !options.picture_folder)
            return;
        const std::string folder = options.picture_folder->string();
        if (!picture_folders_noted) {
            picture_folders_noted = true;
            for (const std::filesystem::path& other : options.other_picture_folders) {
                Add("shiti", "",
                    Fill(Translate("the folders {folder} and {other} differ only in letter case; "
                                   "the program takes pictures from {folder} alone"),
                         {{"folder", folder}, {"other", other.string()}}),
                    Translate("move the pictures into one of them and remove the other"),
                    FindingLevel::Note);
            }
        }
        const PictureLookup lookup = FindPicture(*options.picture_folder, name);
        switch (lookup.status) {
            case PictureStatus::Outside:
                Add("shiti", where,
                    Fill(Translate("the picture \"{picture}\" leads outside the picture folder"),
                         {{"picture", name}}),
                    Fill(Translate("put the file in {folder} and give its name relative to that "
                                   "folder"),
                         {{"folder", folder}}));
                return;
            case PictureStatus::Missing:
                Add("shiti", where,
                    Fill(Translate("the picture \"{picture}\" is not in {folder}"),
                         {{"picture", name}, {"folder", folder}}),
                    Translate("add the file or correct the name"));
                return;
            case PictureStatus::Found:
                break;
        }
        NoteLeniency(where, name, lookup);
        const PictureFileFacts facts = ReadPictureFacts(lookup.path, 16);
        const std::string& bytes = facts.head;
        if (bytes.empty()) {
            Add("shiti", where,
                Fill(Translate("the picture \"{picture}\" is empty or unreadable"),
                     {{"picture", name}}),
                Translate("replace it with a JPEG, BMP or GIF picture"));
        } else if (!ShowsAsPicture(bytes)) {
            std::string start;
            for (std::size_t i = 0; i < std::min<std::size_t>(4, bytes.size()); ++i) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(bytes[i]));
                start += hex;
            }
            start.pop_back();
            Add("shiti", where,
                Fill(Translate(
                         "the picture \"{picture}\" starts with the bytes {bytes}, which is not "
                         "JPEG, BMP, GIF, icon, cursor or 8-/1-bit PCX"),
                     {{"picture", name}, {"bytes", start}}),
                Translate("convert it to JPEG, BMP or GIF"));
        } else if (const PictureSizeProblem size = CheckPictureSize(name, facts.check);
                   !size.what.empty()) {
            Add("shiti", where, size.what, size.fix);
        }
    }
};

BankLinter::BankLinter(const LintOptions& options, FindingSink sink)
    : state_(std::make_unique<State>(options, std::move(sink))) {}
BankLinter::~BankLinter() = default;

void BankLinter::ConfigMissing() {
    state_->Add("config", "", Translate("the table config is missing"),
                Translate("add a table config with the columns ksmode, explaindate and title, "
                          "and one row"));
}

void BankLinter::ConfigColumns(const std::vector<db::Column>& columns) {
    state_->StartConfig(columns);
}

void BankLinter::ConfigRow(const db::Row& row) {
    if (state_->config_rows++ == 0)
        state_->config_first = row;
}

void BankLinter::QuestionsMissing() {
    state_->EndConfig();
    state_->Add("shiti", "", Translate("the table shiti is missing"),
                Translate("add a table shiti with the columns id, type, title, item1 to item4, "
                          "picture, answer and explainid"));
}

void BankLinter::QuestionColumns(const std::vector<db::Column>& columns) {
    state_->EndConfig();
    state_->StartQuestions(columns);
}

void BankLinter::QuestionRow(const db::Row& row) {
    state_->QuestionRow(row);
}

void BankLinter::Finish() {
    state_->EndConfig();
    if (!state_->columns.empty())
        state_->EndQuestions();
}

std::string FindingText(const Finding& finding) {
    // The finding's parts are worded already; the frame puts them in the language's order.
    const bool note = finding.level == FindingLevel::Note;
    const char* frame = nullptr;
    if (finding.where.empty()) {
        frame = note ? Translate("note: {table}: {what}; fix: {fix}")
                     : Translate("{table}: {what}; fix: {fix}");
    } else {
        frame = note ? Translate("note: {table} {where}: {what}; fix: {fix}")
                     : Translate("{table} {where}: {what}; fix: {fix}");
    }
    // The parts quote the bank's texts, which reach the terminal only escaped.
    return TerminalText(Fill(frame, {{"table", finding.table},
                                     {"where", finding.where},
                                     {"what", finding.what},
                                     {"fix", finding.fix}}));
}

}  // namespace mx::tools
