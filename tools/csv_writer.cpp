#include "csv_writer.h"

namespace mx::tools {

std::string CsvQuoted(std::string_view field) {
    const bool edges = !field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                          field.back() == ' ' || field.back() == '\t');
    if (!edges && field.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(field);
    }
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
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
