#pragma once
// Running Debian's mdbtools commands on an Access file and reading mdb-export's CSV back:
// the reference the database and bank tool tests compare their own reading against.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace mx::test {

struct CommandResult {
    int status = -1;
    std::string out;
};

// Runs `command` through the shell and captures its standard output.
inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, got);
    }
    result.status = pclose(pipe);
    return result;
}

// `text` as one shell word.
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// A CSV cell as mdb-export writes it: text-like values are quoted, numbers and NULL are not.
struct CsvCell {
    bool quoted = false;
    std::string text;
    bool operator==(const CsvCell&) const = default;
};
using CsvRow = std::vector<CsvCell>;

inline std::ostream& operator<<(std::ostream& out, const CsvCell& cell) {
    return cell.quoted ? out << '"' << cell.text << '"' : out << cell.text;
}

inline CsvCell Quoted(std::string text) {
    return {true, std::move(text)};
}
inline CsvCell Plain(std::string text) {
    return {false, std::move(text)};
}

// Parses CSV over raw bytes (binary columns hold bytes that are no text): commas, double
// quotes doubled inside quoted cells, line breaks inside quoted cells kept. Rows end with
// "\n" or "\r\n", so mdb-export's output and the bank tool's parse alike.
inline std::vector<CsvRow> ParseCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    CsvRow row;
    CsvCell cell;
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell.text += '"';
                ++i;
            } else if (c == '"') {
                in_quotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == '"') {
            in_quotes = true;
            cell.quoted = true;
        } else if (c == ',') {
            row.push_back(cell);
            cell = {};
        } else if (c == '\n') {
            row.push_back(cell);
            rows.push_back(row);
            row.clear();
            cell = {};
        } else if (c != '\r') {
            cell.text += c;
        }
    }
    if (!row.empty() || !cell.text.empty() || cell.quoted) {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// libmdb 1.0.0 writes a character outside the Basic Multilingual Plane as "??" (its iconv
// gives up on the surrogate pair); `text` brought to that form, to compare with its output.
inline std::string AsMdbExportShowsText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xF8) == 0xF0 && i + 3 < text.size()) {
            shown += "??";
            i += 3;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

struct MdbExportRun {
    int status = -1;
    std::string csv;     // the table, header row first
    std::string errors;  // libmdb's warnings and errors
};

// mdb-export of one table, dates and times as "YYYY-MM-DD HH:MM:SS"; `options` are added
// to the command line as they are (e.g. "-b hex").
inline MdbExportRun RunMdbExport(const std::string& file, const std::string& table,
                                 const std::string& options = "") {
    std::string errors_path =
        (std::filesystem::temp_directory_path() / "mdb-export-XXXXXX").string();
    const int errors_fd = mkstemp(errors_path.data());
    if (errors_fd >= 0) {
        close(errors_fd);
    }
    const CommandResult result =
        RunCommand("mdb-export -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " + options + " " +
                   ShellQuote(file) + " " + ShellQuote(table) + " 2>" + ShellQuote(errors_path));
    std::ostringstream errors;
    errors << std::ifstream(errors_path, std::ios::binary).rdbuf();
    std::remove(errors_path.c_str());
    MdbExportRun run{result.status, result.out, errors.str()};
    return run;
}

// The tables mdb-tables lists, in its order.
inline std::vector<std::string> MdbTables(const std::string& file) {
    const std::string listing =
        RunCommand("mdb-tables -1 " + ShellQuote(file) + " 2>/dev/null").out;
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
        if (end > start) {
            names.push_back(listing.substr(start, end - start));
        }
    }
    return names;
}

}  // namespace mx::test
