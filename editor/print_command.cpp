/*
 * Carries out the editor's command-line printing: AsksForPrinting spots --print-pdf, and
 * RunPrintPdf starts an offscreen Qt application, parses the arguments, reads the bank's tables
 * and prints the papers into a PDF. The PDF goes to a FileReplacement's descriptor and is
 * committed only after the PDF writer is gone and the file is flushed and closed. On success each
 * printed paper's number and seeds go to stdout as a tab-separated line; every failure goes
 * through Fail, which writes to stderr and returns exit code 2.
 */
#include "print_command.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank_file.h"
#include "core/file_replacement.h"
#include "core/random_source.h"
#include "db/bank_tables.h"
#include "db_error_text.h"
#include "editor_language.h"
#include "page_writer.h"
#include "paper_command.h"
#include "paper_layout.h"
#include "print_options.h"
#include "print_questions.h"
#include "terminal_text.h"
#include "tool_locale.h"

namespace mx::editor {
namespace {

// This file's own texts, under a context that lupdate finds (and so the catalogue test too).
struct Text {
    // Gives tr() under the PrintCommand context for this file's messages.
    Q_DECLARE_TR_FUNCTIONS(mx::editor::PrintCommand)
};

// The message may quote the bank (a table's or a column's name, a value) or the arguments.
int Fail(const std::string& message) {
    // The message goes through TerminalText before printing, since it may quote bank content or
    // arguments.
    std::fprintf(stderr, "mockexam-editor: %s\n", tools::TerminalText(message).c_str());
    return 2;
}

int Fail(const QString& message) {
    return Fail(message.toStdString());
}

struct PrintArguments {
    std::string output;
    std::string bank;
    PaperPrintOptions options;
};

// Rejects empty text, non-digits, trailing characters such as "3x", overflow and values outside 1
// to kMostPapers; from_chars takes no leading blank or plus sign, and `papers` is left unchanged
// on failure.
bool ParsePapers(std::string_view text, int& papers) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMostPapers)
        return false;
    papers = value;
    return true;
}

QString Quoted(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "--papers=3" is the option "--papers" with the value "3" attached.
struct Argument {
    std::string_view name;
    std::optional<std::string_view> attached;
};

// Only "--" options split, at the first '=', so "--seeds=a=b" gives the value "a=b"; anything else
// comes back whole with no value.
Argument SplitAttached(std::string_view arg) {
    if (arg.starts_with("--") && arg.find('=') != std::string_view::npos)
        return {arg.substr(0, arg.find('=')), arg.substr(arg.find('=') + 1)};
    return {arg, std::nullopt};
}

bool TakesValue(std::string_view name) {
    return name == "--print-pdf" || name == "--papers" || name == "--seeds" ||
           name == "--page-size";
}

// The value of the option `arg`, attached or the next argument (then taken: `i` moves on).
bool OptionValue(const std::vector<std::string_view>& args, std::size_t& i, const Argument& arg,
                 std::string_view& value, QString& message) {
    if (arg.attached) {
        value = *arg.attached;
        return true;
    }
    // The option is the last argument, so no value follows it.
    if (i + 1 >= args.size()) {
        message = Text::tr("%1 needs a value.").arg(Quoted(arg.name));
        return false;
    }
    value = args[++i];
    return true;
}

// Matched ignoring case, so "a4" and "letter" are accepted.
bool ParsePageSize(std::string_view text, PrintPageSize& page_size, QString& message) {
    const QString size = Quoted(text);
    if (size.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        page_size = PrintPageSize::A4;
    else if (size.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        page_size = PrintPageSize::Letter;
    else {
        message = Text::tr("--page-size is A4 or Letter; got \"%1\".").arg(size);
        return false;
    }
    return true;
}

// The value `text` of an option that takes one (TakesValue), into `parsed`.
bool TakeValue(std::string_view name, std::string_view text, PrintArguments& parsed,
               QString& message) {
    // A repeated option overwrites the earlier value; --seeds replaces the list with this one set,
    // leaving the other papers' seeds to the random source.
    if (name == "--print-pdf") {
        parsed.output = std::string(text);
    } else if (name == "--papers") {
        if (!ParsePapers(text, parsed.options.papers)) {
            message = Text::tr("--papers wants a whole number from 1 to %1; got \"%2\".")
                          .arg(kMostPapers)
                          .arg(Quoted(text));
            return false;
        }
    } else if (name == "--seeds") {
        PaperSeeds seeds{};
        std::string why;
        if (!tools::ParseSeeds(std::string(text), seeds, why)) {
            message = QString::fromStdString(why);
            return false;
        }
        parsed.options.seeds = {seeds};
    } else if (name == "--page-size") {
        return ParsePageSize(text, parsed.options.page_size, message);
    }
    return true;
}

// What is left to check once every argument is read: a PDF to write and one bank.
bool CheckComplete(const std::vector<std::string>& banks, PrintArguments& parsed,
                   QString& message) {
    // Also catches "--print-pdf=" with nothing attached.
    if (parsed.output.empty()) {
        message = Text::tr("--print-pdf needs the PDF file to write.");
        return false;
    }
    // Every argument that is not an option counts as a bank path, so two of them fail here with
    // the count.
    if (banks.size() != 1) {
        message =
            banks.empty()
                ? Text::tr("--print-pdf needs the bank file to print from.")
                : Text::tr("--print-pdf prints from one bank file; got %1.").arg(banks.size());
        return false;
    }
    parsed.bank = banks.front();
    return true;
}

// False with `message` for arguments that ask for nothing printable.
bool ParseArguments(int argc, char** argv, PrintArguments& parsed, QString& message) {
    // argv[0] is the program name and is skipped.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::vector<std::string> banks;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Argument arg = SplitAttached(args[i]);
        if (TakesValue(arg.name)) {
            std::string_view text;
            if (!OptionValue(args, i, arg, text, message) ||
                !TakeValue(arg.name, text, parsed, message)) {
                return false;
            }
        } else if (arg.name == "--key" && !arg.attached) {
            parsed.options.key = true;
        } else if (arg.name == "--answer-sheet" && !arg.attached) {
            parsed.options.answer_sheet = true;
        } else if (arg.name.starts_with("-") && arg.name != "-") {
            // Named as given, with any value attached.
            message = Text::tr("Unknown option \"%1\" for --print-pdf.").arg(Quoted(args[i]));
            return false;
        } else {
            banks.emplace_back(arg.name);
        }
    }
    return CheckComplete(banks, parsed, message);
}

}  // namespace

bool AsksForPrinting(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        // Only the exact option or its "=" form counts; nothing else is parsed here.
        if (arg == "--print-pdf" || arg.starts_with("--print-pdf="))
            return true;
    }
    return false;
}

int RunPrintPdf(int argc, char** argv) {
    // Printing draws on no screen: the offscreen platform starts wherever there is no display,
    // and ignores one that is there but broken.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets only the program name, so the print arguments never reach Qt's own argument parsing.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QGuiApplication application(qt_argc, qt_argv);
    // The editor's own words and, for what it shares with the bank tool, the tool's.
    UseUserLanguage(application);
    tools::UseUserLanguage();
    PrintArguments parsed;
    QString message;
    // Arguments are parsed after the languages are set, so their messages come out translated.
    if (!ParseArguments(argc, argv, parsed, message))
        return Fail(message);

    db::Connection connection;
    std::string error;
    if (!tools::OpenAccessFile(parsed.bank, connection, error))
        return Fail(error);
    db::BankTables tables;
    db::DbError failure;
    if (!db::ReadBankTables(connection, tables, failure))
        return Fail(tools::DbErrorText(failure));

    FileReplacement replacement;
    ReplaceFailure replace_failure;
    QFile file;
    // When Open succeeded but QFile could not take the descriptor, replace_failure.system may be
    // 0, so EIO stands in for the message.
    if (!replacement.Open(parsed.output, replace_failure) ||
        !file.open(replacement.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        return Fail(Text::tr("Cannot write %1: %2")
                        .arg(QString::fromStdString(parsed.output),
                             QString::fromLocal8Bit(std::strerror(
                                 replace_failure.system != 0 ? replace_failure.system : EIO))));
    }
    std::vector<PaperSeeds> seeds;
    {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("mockexam-editor"));
        pdf.setTitle(ConfigText(tables, "title"));
        ApplyPageSize(pdf, parsed.options.page_size);
        ClockSeededRandom random;
        PrintOutcome outcome;
        if (!PrintPapers(pdf, tables, parsed.bank, parsed.options, random, outcome))
            return Fail(outcome.error);
        seeds = outcome.seeds;
    }
    // Flush and error check come before close so a failed write is reported instead of being lost.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        return Fail(Text::tr("Cannot write %1: %2")
                        .arg(QString::fromStdString(parsed.output), file.errorString()));
    }
    file.close();
    // Commit runs only after the file is closed.
    if (!replacement.Commit(replace_failure)) {
        return Fail(Text::tr("Cannot write %1: %2")
                        .arg(QString::fromStdString(parsed.output),
                             QString::fromLocal8Bit(std::strerror(replace_failure.system))));
    }
    // Papers are numbered from 1 in print order, each followed by its seeds as SeedsText gives
    // them.
    for (std::size_t k = 0; k < seeds.size(); ++k)
        std::printf("%zu\t%s\n", k + 1, SeedsText(seeds[k]).toStdString().c_str());
    // A failed stdout flush, such as a closed pipe, turns success into exit code 2.
    return std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace mx::editor
