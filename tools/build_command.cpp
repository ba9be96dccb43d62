/*
 * Builds a question bank from two CSV files. It reads config.csv whole, decodes shiti.csv to text,
 * and refuses an output path that exists but is not an Access database. It then streams the
 * question records through the header mapping, the linter and the Jet4 writer one at a time.
 * CsvColumns maps header positions to table columns and parses each record, and TableFromCsv
 * applies it to the whole config file. Encoding notes, warnings, findings and type counts collect
 * in a BuildReport, which is printed only after the writer finishes. Every refusal prints one line
 * on stderr and returns 2.
 */
#include "build_command.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "bank_schema.h"
#include "core/ascii_case.h"
#include "core/file_replacement.h"
#include "output_file.h"
#include "permission_hint.h"
#include "picture_files.h"
#include "progress.h"
#include "tool_locale.h"
#include "write_error_text.h"

namespace mx::tools {
namespace {

namespace fs = std::filesystem;

std::vector<db::Column> ReadColumns(const std::vector<db::WriteColumn>& columns) {
    std::vector<db::Column> read;
    for (const db::WriteColumn& column : columns)
        read.push_back({column.name, ReadTypeOf(column.type), 0});
    return read;
}

db::Row ReadRow(const std::vector<db::WriteValue>& row,
                const std::vector<db::WriteColumn>& columns) {
    db::Row converted;
    converted.reserve(row.size());
    // `row` and `columns` must be parallel. For config, the caller passes the mapping's kept
    // columns, so a dropped optional column cannot shift the types.
    for (std::size_t c = 0; c < row.size(); ++c)
        converted.push_back(ReadValueOf(row[c], columns[c].type));
    return converted;
}

// Questions of each type, for the summary.
struct TypeCounts {
    std::size_t total = 0;
    // Indexed by type: 0 is true/false, 1 single-choice and 2 multiple-choice, as Summary words
    // them.
    std::array<std::size_t, 3> of_type{};

    void Count(const std::vector<db::WriteValue>& row) {
        ++total;
        // Index 1 is the type because QuestionColumns lists it second. A NULL or out-of-range type
        // counts only in the total.
        if (const auto* type = std::get_if<std::int64_t>(&row[1]); type && *type >= 0 && *type <= 2)
            ++of_type[static_cast<std::size_t>(*type)];
    }
    // "data.mdb: 60 questions (40 true/false, ...), 2 warnings".
    std::string Summary(const std::string& output, std::size_t warnings) const {
        // Singular and plural wording are chosen separately, so 1 reads "1 question".
        const std::string questions =
            total == 1 ? Translate("1 question")
                       : Fill(Translate("{count} questions"), {{"count", std::to_string(total)}});
        const std::string warned = warnings == 1 ? Translate("1 warning")
                                                 : Fill(Translate("{count} warnings"),
                                                        {{"count", std::to_string(warnings)}});
        return Fill(Translate("{file}: {questions} ({true_false} true/false, {single} "
                              "single-choice, {multiple} multiple-choice), {warnings}"),
                    {{"file", output},
                     {"questions", questions},
                     {"true_false", std::to_string(of_type[0])},
                     {"single", std::to_string(of_type[1])},
                     {"multiple", std::to_string(of_type[2])},
                     {"warnings", warned}});
    }
};

// The encoding is a guess made for each whole file: say which, so that a wrong one is
// noticed before the bank is used.
std::string EncodingNote(const std::string& path, bool was_gb18030) {
    return Fill(Translate("{file}: read as {encoding}"),
                {{"file", path}, {"encoding", was_gb18030 ? "GB18030" : "UTF-8"}});
}

// Whether the bank may be written to `output`: "" when it may, else why not. A file
// that is there must be an Access database (a bank being rebuilt), unless `force`:
// a slip such as -o DIR/shiti.csv must not turn the questions into a bank.
std::string OutputRefusal(const std::string& output, bool force) {
    const fs::path path(output);
    // A bare name such as "bank.mdb" checks the current folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code error;
    // The error code is not read: a folder whose status cannot be read fails exists() and is
    // reported as not existing.
    const fs::file_status folder_status = fs::status(folder, error);
    if (!fs::exists(folder_status))
        return Fill(Translate("the folder {folder} does not exist"), {{"folder", folder.string()}});
    if (!fs::is_directory(folder_status))
        return Fill(Translate("{folder} is not a folder"), {{"folder", folder.string()}});
    const fs::file_status status = fs::status(path, error);
    // A path with nothing there is free to be written.
    if (!fs::exists(status))
        return "";
    if (fs::is_directory(status))
        return Translate("it is a folder");
    // --force skips only the content check, so a folder at the path is still refused.
    if (force)
        return "";
    std::ifstream in(path, std::ios::binary);
    char head[20] = {};
    // A file shorter than 20 bytes, or one that cannot be opened (gcount 0), fails the size test
    // and is refused.
    in.read(head, sizeof head);
    const std::string_view bytes(head, static_cast<std::size_t>(in.gcount()));
    const bool access =
        bytes.size() == sizeof head && bytes.substr(0, 4) == std::string_view("\0\1\0\0", 4) &&
        (bytes.substr(4, 15) == "Standard Jet DB" || bytes.substr(4, 15) == "Standard ACE DB");
    if (access)
        return "";
    return Translate("it exists and is not an Access database (give --force to replace it)");
}

std::string EmptyFileText() {
    return Translate("the file is empty; it needs a header row naming the columns");
}

// The files a build reads, with the defaults of the folder filled in.
struct BuildInputs {
    std::string config_path;
    std::string shiti_path;
    PictureFolderChoice pictures;
};

BuildInputs InputsOf(const BuildOptions& options) {
    const fs::path directory(options.directory);
    // A folder choice is made only when no pictures path is given, and a given path carries no
    // others.
    return {options.config_path.empty() ? (directory / "config.csv").string() : options.config_path,
            options.shiti_path.empty() ? (directory / "shiti.csv").string() : options.shiti_path,
            options.pictures.empty() ? ChoosePictureFolder(directory)
                                     : PictureFolderChoice{fs::path(options.pictures), {}}};
}

// What the build says once the bank is written, gathered as it goes.
struct BuildReport {
    std::vector<std::string> encodings;
    std::vector<std::string> warnings;
    std::vector<Finding> findings;
    TypeCounts counts;
};

int Refuse(const std::string& message) {
    std::fprintf(stderr, "mockexam-bank build: %s\n", message.c_str());
    return 2;
}

int CannotWrite(const std::string& output, const std::string& why) {
    return Refuse(
        Fill(Translate("cannot write {file}: {reason}"), {{"file", output}, {"reason", why}}));
}

int WriteFailed(const db::WriteError& why, const std::string& output) {
    // The status comes from the first message, and the permission hint, when there is one, is
    // printed as a second line.
    const int status = Refuse(WriteErrorText(why, output));
    if (const std::string hint = PermissionHint(why.file, why.system); !hint.empty())
        Refuse(hint);
    return status;
}

bool ReadConfigTable(const std::string& path, db::WriteTable& config, BuildReport& report,
                     CsvError& error) {
    CsvFile file;
    if (!ReadCsvFile(path, file, error) ||
        !TableFromCsv(file, kConfigTable, ConfigColumns(), config, error, report.warnings)) {
        return false;
    }
    // The encoding note is recorded only after the table parsed cleanly.
    report.encodings.push_back(EncodingNote(file.path, file.was_gb18030));
    return true;
}

// The questions' file as text, parsed later a record at a time.
bool DecodeQuestionsFile(const std::string& path, CsvText& text, BuildReport& report,
                         CsvError& error) {
    if (!DecodeCsvFile(path, text, error))
        return false;
    report.encodings.push_back(EncodingNote(path, text.was_gb18030));
    if (text.utf8.empty()) {
        error = {path, 0, EmptyFileText()};
        return false;
    }
    return true;
}

void CheckConfig(const db::WriteTable& config, BankLinter& linter) {
    // The linter learns the columns before any row, in the read view of the written types.
    linter.ConfigColumns(ReadColumns(config.columns));
    for (const auto& row : config.rows)
        linter.ConfigRow(ReadRow(row, config.columns));
}

// Reads, checks and writes the questions a record at a time, and finishes the bank: 0, or
// the status of the refusal, which is printed while the progress is still on the line.
int WriteQuestions(const BuildOptions& options, const std::string& shiti_path, CsvText& shiti_text,
                   BankLinter& linter, db::Jet4Writer& writer, BuildReport& report) {
    CsvColumns mapping(shiti_path, kQuestionTable, QuestionColumns());
    bool header = true;
    bool write_failed = false;
    db::WriteError write_error;
    std::vector<db::WriteValue> row;
    const auto take = [&](const CsvRecord& record, CsvError& record_error) {
        // The first record handed over is always the header, and the flag flips before it is
        // parsed.
        if (header) {
            header = false;
            if (!mapping.FromHeader(record, fs::path(shiti_path).filename().string(), record_error,
                                    report.warnings)) {
                return false;
            }
            // The question table has no optional column, so after the header the mapping keeps the
            // full QuestionColumns list.
            linter.QuestionColumns(ReadColumns(QuestionColumns()));
            return true;
        }
        if (!mapping.Row(record, row, record_error))
            return false;
        // The linter sees each row before it is written. Its findings only collect in the report
        // and never stop the write.
        linter.QuestionRow(ReadRow(row, QuestionColumns()));
        report.counts.Count(row);
        // Table 1 is the question table, the second one given to Start.
        if (!writer.AddRow(1, row, write_error)) {
            // This flag lets the caller tell a writer failure from a CSV error once parsing has
            // stopped.
            write_failed = true;
            return false;
        }
        return true;
    };
    Progress progress(Fill(Translate("building {file}"),
                           {{"file", fs::path(options.output).filename().string()}}),
                      shiti_text.utf8.size(), !options.quiet);
    CsvError error;
    if (!ParseCsvRecords(shiti_text, take, error, &Progress::Callback, &progress))
        return write_failed ? WriteFailed(write_error, options.output) : Refuse(ErrorText(error));
    // The decoded text is released before the writer finishes, so it is not held while the file is
    // completed.
    shiti_text = CsvText{};
    linter.Finish();
    if (!writer.Finish(write_error))
        return WriteFailed(write_error, options.output);
    // The progress line is closed only on success.
    progress.Finish();
    return 0;
}

// The encodings, the warnings and the findings on stderr, then the summary on stdout.
int PrintReport(const std::string& output, const BuildReport& report) {
    const auto warn = [](const std::string& text) {
        const std::string line = Fill(Translate("warning: {message}"), {{"message", text}});
        std::fprintf(stderr, "%s\n", line.c_str());
    };
    for (const std::string& encoding : report.encodings)
        std::fprintf(stderr, "%s\n", encoding.c_str());
    for (const std::string& warning : report.warnings)
        warn(warning);
    for (const Finding& finding : report.findings) {
        // Notes print bare, and every other level is prefixed with "warning:".
        if (finding.level == FindingLevel::Note) {
            std::fprintf(stderr, "%s\n", FindingText(finding).c_str());
        } else {
            warn(FindingText(finding));
        }
    }
    std::size_t problems = 0;
    for (const Finding& finding : report.findings) {
        // Only Problem findings count. Notes and any other level are excluded from the summary's
        // total.
        if (finding.level == FindingLevel::Problem)
            ++problems;
    }
    const std::size_t count = problems + report.warnings.size();
    OutputStream out(stdout, "stdout");
    out.Write(report.counts.Summary(output, count) + "\n");
    // The bank is written, but whoever reads the summary must learn that it is cut.
    std::string summary_error;
    // A failed write of the summary returns 2 even though the bank is already on disk.
    if (!out.Close(summary_error))
        return Refuse(summary_error);
    return 0;
}

}  // namespace

bool CsvColumns::FromHeader(const CsvRecord& header, const std::string& file_name, CsvError& error,
                            std::vector<std::string>& warnings) {
    field_count_ = header.fields.size();
    // Where each of the table's columns is in the file.
    source_.assign(columns_.size(), field_count_);
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        const std::string& heading = header.fields[f].text;
        bool known = false;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (!SameIgnoringAsciiCase(heading, columns_[c].name))
                continue;
            known = true;
            // The match ignores case, so "Title" and "title" in one header collide here.
            if (source_[c] != field_count_) {
                error = {path_, header.line,
                         Fill(Translate("column {number} ({heading}): the column is named twice "
                                        "in the header"),
                              {{"number", std::to_string(f + 1)}, {"heading", heading}})};
                return false;
            }
            source_[c] = f;
        }
        // An unknown heading is only a warning, and its field is ignored.
        if (!known) {
            warnings.push_back(Fill(Translate("{file}:{line}: column {number} ({heading}) is not "
                                              "a column of the table {table} and is left out"),
                                    {{"file", file_name},
                                     {"line", std::to_string(header.line)},
                                     {"number", std::to_string(f + 1)},
                                     {"heading", heading},
                                     {"table", table_name_}}));
        }
    }
    // Optional columns that the file leaves out are left out of the table too.
    std::vector<db::WriteColumn> kept;
    std::vector<std::size_t> kept_source;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        // A missing optional column is dropped. Any other missing column stops the mapping, and
        // the first one in table order is reported.
        if (source_[c] == field_count_ && IsOptionalColumn(columns_[c].name))
            continue;
        kept.push_back(columns_[c]);
        kept_source.push_back(source_[c]);
        if (source_[c] == field_count_) {
            error = {path_, header.line,
                     Fill(Translate("the header has no column {column} (the table {table} needs "
                                    "it)"),
                          {{"column", columns_[c].name}, {"table", table_name_}})};
            return false;
        }
    }
    // From here, columns_ and source_ are parallel and hold no sentinel, which Row relies on to
    // index fields.
    columns_ = std::move(kept);
    source_ = std::move(kept_source);
    return true;
}

bool CsvColumns::Row(const CsvRecord& record, std::vector<db::WriteValue>& row,
                     CsvError& error) const {
    // The count must equal the header's exactly, so every source_ index is within record.fields.
    if (record.fields.size() != field_count_) {
        error = {path_, record.line,
                 Fill(Translate("the row has {count} fields, but the header has {header}"),
                      {{"count", std::to_string(record.fields.size())},
                       {"header", std::to_string(field_count_)}})};
        return false;
    }
    // Values are laid out in table order, not in file order.
    row.assign(columns_.size(), db::WriteValue{});
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const CsvField& field = record.fields[source_[c]];
        std::string message;
        // The first field that cannot be stored stops the row, and its error is placed at the
        // field's own line.
        if (!ParseField(columns_[c], field.text, row[c], message)) {
            error = {path_, field.line,
                     Fill(Translate("column {number} ({column}): {message}"),
                          {{"number", std::to_string(source_[c] + 1)},
                           {"column", columns_[c].name},
                           {"message", message}})};
            return false;
        }
    }
    return true;
}

bool TableFromCsv(const CsvFile& file, const char* table_name,
                  const std::vector<db::WriteColumn>& columns, db::WriteTable& table,
                  CsvError& error, std::vector<std::string>& warnings) {
    // With no records there is no header to map.
    if (file.records.empty()) {
        error = {file.path, 0, EmptyFileText()};
        return false;
    }
    CsvColumns mapping(file.path, table_name, columns);
    if (!mapping.FromHeader(file.records.front(), fs::path(file.path).filename().string(), error,
                            warnings)) {
        return false;
    }
    db::WriteTable result{table_name, mapping.Columns(), {}};
    // One record is the header, so the table gets one row fewer than the file has records.
    result.rows.reserve(file.records.size() - 1);
    for (std::size_t r = 1; r < file.records.size(); ++r) {
        // Each row is added before it is parsed. On failure the function returns before assigning,
        // so `table` is left unchanged.
        if (!mapping.Row(file.records[r], result.rows.emplace_back(), error))
            return false;
    }
    table = std::move(result);
    return true;
}

int RunBuild(const BuildOptions& options) {
    const BuildInputs inputs = InputsOf(options);
    // The config table is one row: read whole. The questions are read, checked and
    // written a row at a time, so that a bank of any size is built in little memory.
    BuildReport report;
    db::WriteTable config;
    CsvError error;
    // Both CSV files are read before the output is examined, so bad input is refused without
    // touching the output path.
    if (!ReadConfigTable(inputs.config_path, config, report, error))
        return Refuse(ErrorText(error));
    CsvText shiti_text;
    if (!DecodeQuestionsFile(inputs.shiti_path, shiti_text, report, error))
        return Refuse(ErrorText(error));
    // A link is followed: the bank it points to is the one rebuilt (core/file_replacement.h).
    if (const std::string refusal = OutputRefusal(FollowLinks(options.output), options.force);
        !refusal.empty()) {
        return CannotWrite(options.output, refusal);
    }

    // Wrong questions are stored as written: the bank's author may be mid-edit, and
    // `check` reports them again later.
    BankLinter linter(LintOptions{inputs.pictures.folder, inputs.pictures.others},
                      [&report](const Finding& finding) { report.findings.push_back(finding); });
    CheckConfig(config, linter);

    db::Jet4Writer writer;
    db::WriteError write_error;
    // The config rows are written at Start. The question table starts empty and is filled row by
    // row in WriteQuestions.
    if (!writer.Start(options.output,
                      {config, db::WriteTable{kQuestionTable, QuestionColumns(), {}}},
                      write_error)) {
        return WriteFailed(write_error, options.output);
    }
    if (const int status =
            WriteQuestions(options, inputs.shiti_path, shiti_text, linter, writer, report);
        status != 0) {
        return status;
    }
    // --quiet skips the whole report, including warnings and findings, and returns 0.
    return options.quiet ? 0 : PrintReport(options.output, report);
}

}  // namespace mx::tools
