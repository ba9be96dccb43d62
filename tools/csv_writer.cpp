/*
 * Writes CSV text: a field that needs no quoting is appended as it is, any other goes through
 * libcsv's csv_write, and CsvRecordText joins its fields with commas and ends them with CRLF.
 */
#include "csv_writer.h"

#include <csv.h>

namespace mx::tools {

std::string CsvQuoted(std::string_view field) {
    std::string quoted;
    AppendCsvField(quoted, field);
    return quoted;
}

void AppendCsvField(std::string& record, std::string_view field) {
    // A blank or tab at either edge forces quoting, just as a comma, quote or line break does.
    const bool edges = !field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                          field.back() == ' ' || field.back() == '\t');
    if (!edges && field.find_first_of(",\"\r\n") == std::string_view::npos) {
        record.append(field);
        return;
    }
    // libcsv writes the field in quotes with its quotes doubled; it says first how long
    // that is.
    const std::size_t at = record.size();
    // The call with a null buffer writes nothing and only returns the quoted length, so the resize
    // makes exactly that much room.
    record.resize(at + csv_write(nullptr, 0, field.data(), field.size()));
    // record.size() - at equals the measured length, so this call fills the new tail in place;
    // "a\"b" becomes "\"a\"\"b\"".
    csv_write(record.data() + at, record.size() - at, field.data(), field.size());
}

std::string CsvRecordText(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvQuoted(fields[i]);
    }
    line += "\r\n";
    return line;
}

}  // namespace mx::tools
