/*
 * Implements the paper command. It opens the bank and reads ksmode from the config table to choose
 * an exam profile. It builds the engine's paper SQL from seeds that are given or drawn from the
 * clock, prints that SQL, then prints one tab-separated line per question the query returns.
 * Output goes through OutputStream, so a failed write to stdout ends like any other failure: a
 * message and status 2. ParseSeeds turns the --seeds text into the seeds RunPaper takes.
 */
#include "paper_command.h"

#include <charconv>
#include <cstdio>

#include "bank_file.h"
#include "core/random_source.h"
#include "db/record_set.h"
#include "db_error_text.h"
#include "output_file.h"
#include "terminal_text.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

// The message may quote the bank (a table's or a column's name, a value).
int Fail(const std::string& message) {
    // Each failure of the command exits with status 2.
    std::fprintf(stderr, "mockexam-bank paper: %s\n", TerminalText(message).c_str());
    return 2;
}

}  // namespace

bool ParseSeeds(const std::string& text, PaperSeeds& seeds, std::string& message) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < seeds.size(); ++k) {
        // Only the last number runs to the end of the text; earlier ones end at the next comma.
        // For "0.25,0.5,0.75", k=0 reads "0.25", k=1 reads "0.5" and k=2 reads "0.75".
        const std::size_t comma = k + 1 < seeds.size() ? text.find(',', at) : text.size();
        if (comma == std::string::npos)
            break;
        const char* begin = text.data() + at;
        const char* end = text.data() + comma;
        double value = 0;
        const auto [stop, status] = std::from_chars(begin, end, value);
        // An empty field, a non-number or trailing text rejects the whole input. "1,2,3,4" fails
        // because the last field is "3,4" and stops at its comma.
        if (begin == end || status != std::errc() || stop != end)
            break;
        seeds[k] = value;
        at = comma + 1;
        // Success only once the third number is stored; a text with too few commas breaks out
        // first.
        if (k + 1 == seeds.size())
            return true;
    }
    message = Fill(Translate("--seeds wants three numbers separated by commas, such as "
                             "0.25,0.5,0.75; got \"{text}\""),
                   {{"text", text}});
    return false;
}

int RunPaper(const std::string& file, const std::optional<PaperSeeds>& given) {
    db::Connection connection;
    std::string error;
    if (!OpenAccessFile(file, connection, error))
        return Fail(error);
    db::RecordSet records;
    records.Bind(connection);
    if (!records.Open("select * from config", 1))
        return Fail(DbErrorText(records.LastFailure()));
    // Only the first config row's ksmode is read below.
    if (records.RecordCount() == 0)
        return Fail(Translate("the table config has no row, so the program draws no paper"));
    std::string ksmode;
    records.ReadText("ksmode", ksmode);
    const std::int32_t profile = ProfileOf(ksmode);
    // A zero profile means ksmode names no known profile.
    if (profile == 0) {
        return Fail(Fill(Translate("ksmode \"{value}\" selects no exam profile, so the program "
                                   "draws no paper"),
                         {{"value", ksmode}}));
    }

    PaperSeeds seeds{};
    if (given) {
        seeds = *given;
    } else {
        ClockSeededRandom random;
        seeds = DrawPaperSeeds(random);
    }
    const std::string sql = PaperSql(profile, seeds);
    OutputStream out(stdout, "stdout");
    // The SQL is printed before it runs, so it appears even when the query then fails.
    out.Write(sql + "\n");
    if (!records.Open(sql, 1))
        return Fail(DbErrorText(records.LastFailure()));

    // The headings after the first are the bank's column names, the same in every language.
    out.Write(std::string(Translate("number\tid\ttype\tanswer")) + "\n");
    const std::int32_t count = records.RecordCount();
    // Question numbers are the 1-based positions in the result, in the order the query returns
    // them.
    for (std::int32_t position = 0; position < count; ++position) {
        records.Move(position);
        std::string id;
        std::int32_t type = 0;
        std::int32_t answer = 0;
        records.ReadText("id", id);
        records.ReadInt("type", type);
        records.ReadInt("answer", answer);
        // The id is bank text, so it goes through TerminalText like the messages do.
        out.Write(std::to_string(position + 1) + "\t" + TerminalText(id) + "\t" +
                  std::to_string(type) + "\t" + std::to_string(answer) + "\n");
    }
    // Close reports the first write to stdout that failed, if any, as the command's failure.
    return out.Close(error) ? 0 : Fail(error);
}

}  // namespace mx::tools
