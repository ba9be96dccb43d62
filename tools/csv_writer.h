#pragma once
// CSV as RFC 4180 writes it: CRLF between records, a field quoted when it holds a
// comma, a quote, a line break or blanks at either end, quotes doubled inside.
#include <string>
#include <string_view>
#include <vector>

namespace mx::tools {

std::string CsvQuoted(std::string_view field);
// The field, quoted as needed, at the end of `record`.
void AppendCsvField(std::string& record, std::string_view field);
// One record, CRLF included.
std::string CsvRecordText(const std::vector<std::string>& fields);

}  // namespace mx::tools
