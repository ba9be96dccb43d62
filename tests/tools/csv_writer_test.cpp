/*
 * Checks that the CSV writer quotes only the fields that need it. CsvQuoted and AppendCsvField
 * must agree on when a field is wrapped in quotes and on how inner quotes are doubled.
 * CsvRecordText joins fields with commas and ends the record with CR LF.
 */
#include "csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mx::tools {
namespace {

TEST(CsvWriter, QuotesOnlyTheFieldsThatNeedIt) {
    const struct {
        const char* name;
        std::string field;
        std::string written;
    } cases[] = {
        {"empty", "", ""},
        {"plain", "km1", "km1"},
        {"Chinese", "模拟考试", "模拟考试"},
        {"inner blank", "a b", "a b"},
        {"comma", "a,b", "\"a,b\""},
        {"quote doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line feed", "line\nbreak", "\"line\nbreak\""},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"leading blank", " a", "\" a\""},
        {"trailing tab", "a\t", "\"a\t\""},
        {"only a quote", "\"", "\"\"\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CsvQuoted(c.field), c.written);
        // The record already holds a field, so the append is checked to add only the written form,
        // with no comma of its own.
        std::string record = "x,";
        AppendCsvField(record, c.field);
        EXPECT_EQ(record, "x," + c.written);
    }
}

TEST(CsvWriter, EndsARecordWithCrLf) {
    EXPECT_EQ(CsvRecordText({"id", "a,b", ""}), "id,\"a,b\",\r\n");
    EXPECT_EQ(CsvRecordText({}), "\r\n");
}

}  // namespace
}  // namespace mx::tools
