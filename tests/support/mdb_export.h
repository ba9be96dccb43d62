#pragma once
// Running Debian's mdbtools commands on an Access file and reading mdb-export's CSV back:
// the reference the database and bank tool tests compare their own reading against.
#include <csv.h>
#include <errno.h>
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
    for (;;) {
        const std::size_t got = fread(buffer, 1, sizeof buffer, pipe);
        result.out.append(buffer, got);
        // A signal (libFuzzer's timer) interrupts a read; stopping there would end the
        // command with SIGPIPE half-way.
        if (got == 0 && ferror(pipe) != 0 && errno == EINTR) {
            clearerr(pipe);
            continue;
        }
        if (got == 0)
            break;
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

// Parses CSV over raw bytes (binary columns hold bytes that are no text) with libcsv:
// commas, double quotes doubled inside quoted cells, line breaks inside quoted cells kept,
// blanks kept. Rows end with "\n" or "\r\n", so mdb-export's output and the bank tool's
// parse alike; an empty line is a row of one empty cell.
inline std::vector<CsvRow> ParseCsv(const std::string& text) {
    struct State {
        std::vector<CsvRow> rows;
        CsvRow row;
        bool quoted = false;    // the cell being read began with a quote
        bool after_cr = false;  // the last row ended with a carriage return
    } state;
    const auto on_cell = [](void* data, std::size_t length, void* context) {
        auto* s = static_cast<State*>(context);
        s->row.push_back({s->quoted, data == nullptr
                                         ? std::string()
                                         : std::string(static_cast<char*>(data), length)});
        s->quoted = false;
    };
    const auto on_row = [](int end, void* context) {
        auto* s = static_cast<State*>(context);
        // Every line break is reported; the LF of a CRLF ends no row of its own.
        const bool crlf_tail = s->row.empty() && end == '\n' && s->after_cr;
        s->after_cr = end == '\r';
        if (crlf_tail)
            return;
        if (s->row.empty())
            s->row.push_back({});
        s->rows.push_back(std::move(s->row));
        s->row.clear();
    };
    csv_parser parser;
    csv_init(&parser, CSV_REPALL_NL);
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    // A byte at a time: libcsv does not tell a cell's callback whether the cell was
    // quoted, but between calls the parser shows whether it is inside quotes.
    for (const char c : text) {
        csv_parse(&parser, &c, 1, on_cell, on_row, &state);
        state.quoted = state.quoted || parser.quoted != 0;
    }
    csv_fini(&parser, on_cell, on_row, &state);
    csv_free(&parser);
    return std::move(state.rows);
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
