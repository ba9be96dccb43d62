#include "build_command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "bank_schema.h"
#include "core/ascii_case.h"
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
    // Optional columns that the file leaves out are left out of the table too.
    std::vector<db::WriteColumn> kept;
    std::vector<std::size_t> kept_source;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (source[c] == header.fields.size() && IsOptionalColumn(columns[c].name))
            continue;
        kept.push_back(columns[c]);
        kept_source.push_back(source[c]);
        if (source[c] == header.fields.size()) {
            error = {file.path, header.line,
                     "the header has no column " + columns[c].name + " (the table " + table_name +
                         " needs it)"};
            return false;
        }
    }

    db::WriteTable result{table_name, kept, {}};
    result.rows.reserve(file.records.size() - 1);
    for (std::size_t r = 1; r < file.records.size(); ++r) {
        const CsvRecord& record = file.records[r];
        if (record.fields.size() != header.fields.size()) {
            error = {file.path, record.line,
                     "the row has " + std::to_string(record.fields.size()) +
                         " fields, but the header has " + std::to_string(header.fields.size())};
            return false;
        }
        std::vector<db::WriteValue> row(kept.size());
        for (std::size_t c = 0; c < kept.size(); ++c) {
            const CsvField& field = record.fields[kept_source[c]];
            std::string message;
            if (!ParseField(kept[c], field.text, row[c], message)) {
                error = {file.path, field.line,
                         "column " + std::to_string(kept_source[c] + 1) + " (" + kept[c].name +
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
    if (!ReadTableFile(config_path, options.quiet, file, error) ||
        !TableFromCsv(file, kConfigTable, ConfigColumns(), config, error, warnings) ||
        !ReadTableFile(shiti_path, options.quiet, file, error) ||
        !TableFromCsv(file, kQuestionTable, QuestionColumns(), shiti, error, warnings)) {
        std::fprintf(stderr, "mockexam-bank build: %s\n", ErrorText(error).c_str());
        return 2;
    }

    file = CsvFile{};  // the rows live on in the tables; the text is no longer needed

    // Wrong questions are stored as written: the bank's author may be mid-edit, and
    // `check` reports them again later.
    const std::vector<Finding> findings =
        LintBank(BankFromTables(config, shiti), LintOptions{pictures});
    if (!options.quiet) {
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
        std::printf("%s: %s, %zu warning%s\n", options.output.c_str(),
                    QuestionSummary(shiti).c_str(), problems + warnings.size(),
                    problems + warnings.size() == 1 ? "" : "s");
    }
    return 0;
}

}  // namespace mx::tools
