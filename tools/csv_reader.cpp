#include "csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/gbk_conversion.h"
#include "core/utf8_sequence.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

struct ParseState {
    const CsvRecordSink* sink = nullptr;
    CsvRecord record;
    int line = 1;
    bool seen_record = false;
    bool stopped = false;
    CsvError error;
};

void OnField(void* data, std::size_t length, void* context) {
    auto* state = static_cast<ParseState*>(context);
    CsvField field;
    if (data != nullptr)
        field.text.assign(static_cast<const char*>(data), length);
    field.line = state->line;
    if (state->record.fields.empty())
        state->record.line = state->line;
    state->record.fields.push_back(std::move(field));
}

void OnRecordEnd(int, void* context) {
    auto* state = static_cast<ParseState*>(context);
    // Spreadsheets like to leave rows of bare commas at the end; they hold nothing.
    const bool blank = std::all_of(state->record.fields.begin(), state->record.fields.end(),
                                   [](const CsvField& f) { return f.text.empty(); });
    if ((!blank || !state->seen_record) && !state->stopped) {
        state->seen_record = true;
        state->stopped = !(*state->sink)(state->record, state->error);
    }
    state->record = CsvRecord{};
}

// RFC 4180: blanks around a field are part of it.
int NoSpace(unsigned char) {
    return 0;
}

// Line of the first byte that does not start a valid UTF-8 sequence.
int FirstInvalidUtf8Line(const std::string& bytes) {
    int line = 1;
    std::size_t at = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    while (at < bytes.size()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(data + at, bytes.size() - at);
        if (sequence.length == 0)
            return line;
        if (data[at] == '\n')
            ++line;
        at += sequence.length;
    }
    return line;
}

// A line of a file that is not UTF-8 as a whole, but which is itself UTF-8 holding at
// least this many characters beyond ASCII, shows the file mixes encodings: text in
// GB18030 almost never reads as that many UTF-8 characters in a row of valid sequences.
constexpr int kMixedLineCharacters = 3;

// The first line that is UTF-8 with kMixedLineCharacters characters beyond ASCII, in a
// file that is not UTF-8 as a whole; 0 when there is none.
int FirstUtf8Line(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int line = 1;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end;
        int wide = 0;
        bool valid = true;
        for (std::size_t i = at; i < end && valid;) {
            const Utf8Sequence sequence = ReadUtf8Sequence(data + i, end - i);
            valid = sequence.length != 0;
            wide += sequence.length > 1 ? 1 : 0;
            i += valid ? sequence.length : 0;
        }
        if (valid && wide >= kMixedLineCharacters)
            return line;
        ++line;
        at = end + 1;
    }
    return 0;
}

// Why libcsv stopped, worded here: its own texts are English only.
std::string ParseFailure(int code) {
    switch (code) {
        case CSV_ENOMEM:
            return Translate("out of memory");
        case CSV_ETOOBIG:
            return Translate("malformed CSV: a field is too large to be read");
        default:
            return Translate(
                "malformed CSV: a quote is out of place (a quote inside a field "
                "must be doubled, and a quoted field must end with a quote)");
    }
}

// The bytes of the 1-based `line`, without its line break.
std::string_view LineText(std::string_view bytes, int line) {
    std::size_t at = 0;
    for (int n = 1; n < line && at < bytes.size(); ++n) {
        const std::size_t end = bytes.find('\n', at);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    return bytes.substr(at, bytes.substr(at).find('\n'));
}

}  // namespace

std::string ErrorText(const CsvError& error) {
    if (error.line == 0)
        return Fill(Translate("{file}: {message}"),
                    {{"file", error.path}, {"message", error.message}});
    return Fill(
        Translate("{file}:{line}: {message}"),
        {{"file", error.path}, {"line", std::to_string(error.line)}, {"message", error.message}});
}

bool DecodeCsvFile(const std::string& path, CsvText& text, CsvError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {path, 0, Translate("cannot be opened")};
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = {path, 0, Translate("cannot be read")};
        return false;
    }
    return DecodeCsvBytes(path, std::move(buffer).str(), text, error);
}

bool DecodeCsvBytes(const std::string& path, std::string bytes, CsvText& text, CsvError& error) {
    CsvText result;
    result.path = path;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    if (!IsValidUtf8(bytes)) {
        // A line in each: decoding the file either way would turn half of its text into
        // nonsense.
        const int bad_line = FirstInvalidUtf8Line(bytes);
        if (const int utf8_line = FirstUtf8Line(bytes);
            utf8_line != 0 && Gb18030ToUtf8Strict(LineText(bytes, bad_line))) {
            error = {path, bad_line,
                     Fill(Translate("this line is not UTF-8, but line {line} is: the file mixes "
                                    "encodings (save the whole file as UTF-8)"),
                          {{"line", std::to_string(utf8_line)}})};
            return false;
        }
        std::optional<std::string> converted = Gb18030ToUtf8Strict(bytes);
        if (!converted) {
            error = {path, bad_line,
                     Translate("the text is neither UTF-8 nor GB18030 (save the file as UTF-8)")};
            return false;
        }
        bytes = std::move(*converted);
        result.was_gb18030 = true;
    }
    result.utf8 = std::move(bytes);
    text = std::move(result);
    return true;
}

bool ParseCsvRecords(const CsvText& text, const CsvRecordSink& sink, CsvError& error,
                     CsvProgress progress, void* progress_context) {
    const std::string& bytes = text.utf8;
    const std::string& path = text.path;
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = {path, 0, Translate("out of memory")};
        return false;
    }
    csv_set_space_func(&parser, NoSpace);
    ParseState state;
    state.sink = &sink;
    // One line at a time, so that every field knows the line it ends on.
    std::size_t at = 0;
    std::size_t next_report = 1u << 20;
    int quote_line = 1;  // where the field that is still open began
    bool ok = true;
    while (at < bytes.size() && !state.stopped) {
        if (parser.quoted == 0)
            quote_line = state.line;
        std::size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::size_t length = end - at;
        if (csv_parse(&parser, bytes.data() + at, length, OnField, OnRecordEnd, &state) != length) {
            error = {path, state.line, ParseFailure(csv_error(&parser))};
            ok = false;
            break;
        }
        if (bytes[end - 1] == '\n')
            ++state.line;
        at = end;
        if (progress != nullptr && at >= next_report) {
            progress(progress_context, at, bytes.size());
            next_report = at + (1u << 20);
        }
    }
    if (ok && !state.stopped && csv_fini(&parser, OnField, OnRecordEnd, &state) != 0) {
        error = {path, quote_line,
                 Translate("malformed CSV: a quoted field is not closed before the end of the "
                           "file")};
        ok = false;
    }
    csv_free(&parser);
    if (ok && state.stopped) {
        error = state.error;
        ok = false;
    }
    if (!ok)
        return false;
    if (progress != nullptr)
        progress(progress_context, bytes.size(), bytes.size());
    return true;
}

namespace {

bool CollectRecords(const CsvText& text, CsvFile& file, CsvError& error, CsvProgress progress,
                    void* progress_context) {
    CsvFile result;
    result.path = text.path;
    result.was_gb18030 = text.was_gb18030;
    const auto keep = [&result](const CsvRecord& record, CsvError&) {
        result.records.push_back(record);
        return true;
    };
    if (!ParseCsvRecords(text, keep, error, progress, progress_context))
        return false;
    file = std::move(result);
    return true;
}

}  // namespace

bool ReadCsvFile(const std::string& path, CsvFile& file, CsvError& error, CsvProgress progress,
                 void* progress_context) {
    CsvText text;
    return DecodeCsvFile(path, text, error) &&
           CollectRecords(text, file, error, progress, progress_context);
}

}  // namespace mx::tools
