#include "build_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "bank_schema.h"
#include "core/ascii_case.h"
#include "output_file.h"
#include "progress.h"

namespace mx::tools {
namespace {

namespace fs = std::filesystem;

bool ReadTableFile(const std::string& path, bool quiet, CsvFile& file, CsvError& error) {
    std::error_code size_error;
    const auto size = fs::file_size(path, size_error);
    Progress progress("reading " + fs::path(path).filename().string(),
                      size_error ? 0 : static_cast<std::size_t>(size), !quiet);
    return ReadCsvFile(path, file, error, &Progress::Callback, &progress);
}

// The encoding is a guess made for each whole file: say which, so that a wrong one is
// noticed before the bank is used.
std::string EncodingNote(const CsvFile& file) {
    return file.path + ": read as " + (file.was_gb18030 ? "GB18030" : "UTF-8");
}

TableData ReadView(const db::WriteTable& table) {
    TableData data;
    for (const db::WriteColumn& column : table.columns) {
        data.columns.push_back({column.name, ReadTypeOf(column.type), 0});
    }
    data.rows.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        db::Row converted;
        converted.reserve(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            converted.push_back(ReadValueOf(row[c], table.columns[c].type));
        }
        data.rows.push_back(std::move(converted));
    }
    return data;
}

std::string QuestionSummary(const db::WriteTable& shiti) {
    std::size_t counts[3] = {0, 0, 0};
    for (const auto& row : shiti.rows) {
        if (const auto* type = std::get_if<std::int64_t>(&row[1]);
            type && *type >= 0 && *type <= 2) {
            ++counts[*type];
        }
    }
    return std::to_string(shiti.rows.size()) +
           (shiti.rows.size() == 1 ? " question (" : " questions (") + std::to_string(counts[0]) +
           " true/false, " + std::to_string(counts[1]) + " single-choice, " +
           std::to_string(counts[2]) + " multiple-choice)";
}

// Whether the bank may be written to `output`: "" when it may, else why not. A file
// that is there must be an Access database (a bank being rebuilt), unless `force`:
// a slip such as -o DIR/shiti.csv must not turn the questions into a bank.
std::string OutputRefusal(const std::string& output, bool force) {
    const fs::path path(output);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code error;
    const fs::file_status folder_status = fs::status(folder, error);
    if (!fs::exists(folder_status))
        return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder_status))
        return folder.string() + " is not a folder";
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return "";
    if (fs::is_directory(status))
        return "it is a folder";
    if (force)
        return "";
    std::ifstream in(path, std::ios::binary);
    char head[20] = {};
    in.read(head, sizeof head);
    const std::string_view bytes(head, static_cast<std::size_t>(in.gcount()));
    const bool access =
        bytes.size() == sizeof head && bytes.substr(0, 4) == std::string_view("\0\1\0\0", 4) &&
        (bytes.substr(4, 15) == "Standard Jet DB" || bytes.substr(4, 15) == "Standard ACE DB");
    if (access)
        return "";
    return "it exists and is not an Access database (give --force to replace it)";
}

}  // namespace

bool TableFromCsv(const CsvFile& file, const char* table_name,
                  const std::vector<db::WriteColumn>& columns, db::WriteTable& table,
                  CsvError& error, std::vector<std::string>& warnings) {
    const std::string name = fs::path(file.path).filename().string();
    if (file.records.empty()) {
        error = {file.path, 0, "the file is empty; it needs a header row naming the columns"};
        return false;
    }
    const CsvRecord& header = file.records.front();
    // Where each of the table's columns is in the file.
    std::vector<std::size_t> source(columns.size(), header.fields.size());
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        const std::string& heading = header.fields[f].text;
        bool known = false;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!SameIgnoringAsciiCase(heading, columns[c].name))
                continue;
            known = true;
            if (source[c] != header.fields.size()) {
                error = {file.path, header.line,
                         "column " + std::to_string(f + 1) + " (" + heading +
                             "): the column is named twice in the header"};
                return false;
            }
            source[c] = f;
        }
        if (!known) {
            warnings.push_back(name + ":" + std::to_string(header.line) + ": column " +
                               std::to_string(f + 1) + " (" + heading +
                               ") is not a column of the table " + table_name + " and is left out");
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (source[c] == header.fields.size()) {
            error = {file.path, header.line,
                     "the header has no column " + columns[c].name + " (the table " + table_name +
                         " needs it)"};
            return false;
        }
    }

    db::WriteTable result{table_name, columns, {}};
    result.rows.reserve(file.records.size() - 1);
    for (std::size_t r = 1; r < file.records.size(); ++r) {
        const CsvRecord& record = file.records[r];
        if (record.fields.size() != header.fields.size()) {
            error = {file.path, record.line,
                     "the row has " + std::to_string(record.fields.size()) +
                         " fields, but the header has " + std::to_string(header.fields.size())};
            return false;
        }
        std::vector<db::WriteValue> row(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const CsvField& field = record.fields[source[c]];
            std::string message;
            if (!ParseField(columns[c], field.text, row[c], message)) {
                error = {file.path, field.line,
                         "column " + std::to_string(source[c] + 1) + " (" + columns[c].name +
                             "): " + message};
                return false;
            }
        }
        result.rows.push_back(std::move(row));
    }
    table = std::move(result);
    return true;
}

BankData BankFromTables(const db::WriteTable& config, const db::WriteTable& shiti) {
    return BankData{ReadView(config), ReadView(shiti)};
}

int RunBuild(const BuildOptions& options) {
    const fs::path directory(options.directory);
    const std::string config_path =
        options.config_path.empty() ? (directory / "config.csv").string() : options.config_path;
    const std::string shiti_path =
        options.shiti_path.empty() ? (directory / "shiti.csv").string() : options.shiti_path;
    const fs::path pictures =
        options.pictures.empty() ? directory / "picture" : fs::path(options.pictures);

    std::vector<std::string> warnings;
    db::WriteTable config;
    db::WriteTable shiti;
    CsvFile file;
    CsvError error;
    std::vector<std::string> encodings;
    bool read = ReadTableFile(config_path, options.quiet, file, error) &&
                TableFromCsv(file, kConfigTable, ConfigColumns(), config, error, warnings);
    if (read) {
        encodings.push_back(EncodingNote(file));
        read = ReadTableFile(shiti_path, options.quiet, file, error) &&
               TableFromCsv(file, kQuestionTable, QuestionColumns(), shiti, error, warnings);
    }
    if (!read) {
        std::fprintf(stderr, "mockexam-bank build: %s\n", ErrorText(error).c_str());
        return 2;
    }
    encodings.push_back(EncodingNote(file));
    file = CsvFile{};  // the rows live on in the tables; the text is no longer needed
    if (const std::string refusal = OutputRefusal(options.output, options.force);
        !refusal.empty()) {
        std::fprintf(stderr, "mockexam-bank build: cannot write %s: %s\n", options.output.c_str(),
                     refusal.c_str());
        return 2;
    }

    // Wrong questions are stored as written: the bank's author may be mid-edit, and
    // `check` reports them again later.
    const std::vector<Finding> findings =
        LintBank(BankFromTables(config, shiti), LintOptions{pictures});
    if (!options.quiet) {
        for (const std::string& encoding : encodings)
            std::fprintf(stderr, "%s\n", encoding.c_str());
        for (const std::string& warning : warnings) {
            std::fprintf(stderr, "warning: %s\n", warning.c_str());
        }
        for (const Finding& finding : findings) {
            const std::string text = FindingText(finding);
            std::fprintf(stderr, "%s%s\n",
                         finding.level == FindingLevel::Note ? "" : "warning: ", text.c_str());
        }
    }

    std::string write_error;
    Progress progress("writing " + fs::path(options.output).filename().string(),
                      shiti.rows.size() * 512, !options.quiet);
    progress.Update(0);
    if (!db::WriteJet4File(options.output, {config, shiti}, &write_error)) {
        std::fprintf(stderr, "mockexam-bank build: cannot write %s: %s\n", options.output.c_str(),
                     write_error.c_str());
        return 2;
    }
    progress.Finish();
    if (!options.quiet) {
        std::size_t problems = 0;
        for (const Finding& finding : findings) {
            if (finding.level == FindingLevel::Problem)
                ++problems;
        }
        const std::size_t count = problems + warnings.size();
        OutputStream out(stdout, "stdout");
        out.Write(options.output + ": " + QuestionSummary(shiti) + ", " + std::to_string(count) +
                  (count == 1 ? " warning\n" : " warnings\n"));
        // The bank is written, but whoever reads the summary must learn that it is cut.
        write_error.clear();
        if (!out.Close(write_error)) {
            std::fprintf(stderr, "mockexam-bank build: %s\n", write_error.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace mx::tools
