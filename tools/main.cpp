// mockexam-bank: builds question banks from CSV, exports, checks and previews them.
// CLI11's inlined string splitting trips GCC 12's flow-based null check, a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build_command.h"
#include "check_command.h"
#include "closest_name.h"
#include "core/utf8_sequence.h"
#include "export_command.h"
#include "output_file.h"
#include "paper_command.h"
#include "terminal_charset.h"
#include "tool_locale.h"

namespace {

using mx::tools::Fill;
using mx::tools::Translate;

// The columns `text` takes on a terminal: a character of three UTF-8 bytes, as Chinese
// ones are, takes two.
std::size_t DisplayWidth(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            std::max<std::size_t>(mx::ReadUtf8Sequence(bytes + at, text.size() - at).length, 1);
        width += length == 3 ? 2 : 1;
        at += length;
    }
    return width;
}

// CLI11 pads an option's name to the description column by bytes, which leaves a translated
// "TEXT REQUIRED" short of the column: this pads by the columns the name takes.
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option(const CLI::Option* option, bool is_positional) const override {
        std::string line =
            "  " + make_option_name(option, is_positional) + make_option_opts(option);
        const std::string description = make_option_desc(option);
        if (description.empty())
            return line + "\n";
        const std::size_t column = get_column_width();
        const std::size_t used = DisplayWidth(line);
        const std::string indent(column, ' ');
        line += used >= column ? "\n" + indent : std::string(column - used, ' ');
        for (const char c : description) {
            line += c;
            if (c == '\n')
                line += indent;
        }
        return line + "\n";
    }
};

// The words CLI11 puts into --help itself.
void TranslateHelpLabels(CLI::App& app) {
    app.formatter(std::make_shared<HelpFormatter>());
    const auto& formatter = app.get_formatter();
    formatter->label("Usage", Translate("Usage"));
    formatter->label("OPTIONS", Translate("OPTIONS"));
    formatter->label("SUBCOMMAND", Translate("SUBCOMMAND"));
    formatter->label("SUBCOMMANDS", Translate("SUBCOMMANDS"));
    formatter->label("Positionals", Translate("Positionals"));
    formatter->label("REQUIRED", Translate("REQUIRED"));
    formatter->label("TEXT", Translate("TEXT"));
    // Options and commands made from here on take these group names.
    app.option_defaults()->group(Translate("Options"));
    app.group(Translate("Subcommands"));
    app.set_help_flag("-h,--help", Translate("Print this help message and exit"));
}

// A command's own --help flag is made before it takes the translated group name.
CLI::App* AddCommand(CLI::App& app, const char* name, const char* description) {
    CLI::App* command = app.add_subcommand(name, description);
    command->get_help_ptr()->group(Translate("Options"));
    return command;
}

// The text after the last ": " of `text` (all of it when there is none).
std::string AfterColon(std::string_view text) {
    const std::size_t at = text.rfind(": ");
    return std::string(at == std::string_view::npos ? text : text.substr(at + 2));
}

// The option CLI11 names first in `text`: "--seeds: ..." or "Expected ... to --seeds, got 2".
std::string OptionNamed(std::string_view text) {
    if (text.starts_with("Expected ")) {
        const std::size_t to = text.find(" to ");
        const std::size_t comma = text.find(',', to);
        if (to != std::string_view::npos && comma != std::string_view::npos)
            return std::string(text.substr(to + 4, comma - to - 4));
    }
    return std::string(text.substr(0, text.find_first_of(": ")));
}

// CLI11 words its errors in English only: each kind the tool can meet is worded here from
// the names CLI11 puts into its text, so that the line is in the user's language.
std::string ParseErrorText(const CLI::ParseError& error) {
    const std::string_view what = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        constexpr std::string_view kRequired = " is required";
        if (what.starts_with("A subcommand"))
            return Translate("name a command: build, export, check or paper");
        if (what.ends_with(kRequired)) {
            return Fill(Translate("{option} is required"),
                        {{"option", std::string(what.substr(0, what.size() - kRequired.size()))}});
        }
    } else if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        return Fill(Translate("unexpected argument: {arguments}"),
                    {{"arguments", AfterColon(what)}});
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (what.ends_with(" missing")) {
            return Fill(Translate("{option} needs a value"), {{"option", OptionNamed(what)}});
        }
        return Fill(Translate("{option} was given the wrong number of values"),
                    {{"option", OptionNamed(what)}});
    } else if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr ||
               dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        const std::string option = what.starts_with("Could not convert: ")
                                       ? OptionNamed(what.substr(19))
                                       : OptionNamed(what);
        return Fill(Translate("the value of {option} is not valid"), {{"option", option}});
    } else if (dynamic_cast<const CLI::FileError*>(&error) != nullptr) {
        return Fill(Translate("cannot read {file}"), {{"file", OptionNamed(what)}});
    }
    // Kinds this command line cannot raise: CLI11's own words, or in another language a
    // sentence of that language without them.
    return Fill(Translate("the command line is not valid: {detail}"),
                {{"detail", std::string(what)}});
}

// What the command line gives each command, filled in by CLI11.
struct ExportArguments {
    std::string file, table, directory;
};
struct CheckArguments {
    std::string file, pictures;
};
struct PaperArguments {
    std::string file, seeds;
};
struct ToolArguments {
    mx::tools::BuildOptions build;
    ExportArguments exported;
    CheckArguments check;
    PaperArguments paper;
};

// The commands, to learn which one the command line named.
struct Commands {
    CLI::App* build = nullptr;
    CLI::App* exported = nullptr;
    CLI::App* check = nullptr;
    CLI::App* paper = nullptr;
};

// The tool's own words in --help and --version.
void DescribeTool(CLI::App& app) {
    app.name("mockexam-bank");
    TranslateHelpLabels(app);
    app.require_subcommand(1);
    app.footer(Translate("Exit status: 0 success, 1 problems found (check), 2 unusable input."));
    app.set_version_flag("--version", std::string("mockexam-bank ") + MOCKEXAM_VERSION,
                         Translate("Print the version and exit"));
}

CLI::App* AddBuildCommand(CLI::App& app, mx::tools::BuildOptions& build) {
    CLI::App* command = AddCommand(
        app, "build",
        Translate("Build a bank from DIR/config.csv, DIR/shiti.csv (and check DIR/picture/)."));
    command->add_option("DIR", build.directory, Translate("Folder with config.csv and shiti.csv"))
        ->required();
    command->add_option("-o,--output", build.output, Translate("The bank file to write"))
        ->required();
    command->add_option("--config", build.config_path, Translate("Read config from this CSV file"));
    command->add_option("--shiti", build.shiti_path,
                        Translate("Read the questions from this CSV file"));
    command->add_option("--pictures", build.pictures,
                        Translate("Check pictures in this folder (default: DIR/picture)"));
    command->add_flag("-q,--quiet", build.quiet,
                      Translate("Print no encodings, warnings, progress or summary"));
    command->add_flag("--force", build.force,
                      Translate("Replace the output file even when it is not an Access database"));
    return command;
}

CLI::App* AddExportCommand(CLI::App& app, ExportArguments& exported) {
    CLI::App* command = AddCommand(
        app, "export",
        Translate("Print TABLE as CSV, or write the bank's config.csv and shiti.csv to -o DIR. "
                  "The CSV is UTF-8; OLE and binary fields are written as hexadecimal digits, "
                  "two a byte (like mdb-export -b hex)."));
    command->add_option("FILE", exported.file, Translate("An Access file (.mdb)"))->required();
    command->add_option("TABLE", exported.table, Translate("The table to print"));
    command->add_option("-o,--output", exported.directory,
                        Translate("Write the CSV files into this folder"));
    return command;
}

CLI::App* AddCheckCommand(CLI::App& app, CheckArguments& check) {
    CLI::App* command = AddCommand(
        app, "check",
        Translate("List every problem of a bank, one a line; exit 1 when there is any."));
    command->add_option("FILE", check.file, Translate("The bank (data.mdb)"))->required();
    command->add_option("--pictures", check.pictures,
                        Translate("Picture folder (default: picture/ beside the bank)"));
    return command;
}

CLI::App* AddPaperCommand(CLI::App& app, PaperArguments& paper) {
    CLI::App* command = AddCommand(
        app, "paper",
        Translate("Print the paper query for the bank's profile and the paper it draws."));
    command->add_option("FILE", paper.file, Translate("The bank (data.mdb)"))->required();
    command->add_option(
        "--seeds", paper.seeds,
        Translate("Three fractions s1,s2,s3 (default: drawn as the program draws)"));
    return command;
}

int Refuse(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", command.c_str(), message.c_str());
    return 2;
}

// A first word that names no command is answered with the closest command's name, before
// CLI11 would take it for an argument: "" when the first word is a command or an option.
std::string UnknownCommandText(CLI::App& app, int argc, char** argv) {
    if (argc <= 1 || argv[1][0] == '-')
        return "";
    const std::string name = argv[1];
    std::vector<std::string> names;
    for (const CLI::App* command : app.get_subcommands({}))
        names.push_back(command->get_name());
    if (std::find(names.begin(), names.end(), name) != names.end())
        return "";
    return Fill(Translate("unknown command \"{command}\"; did you mean "
                          "\"{suggestion}\"? (see --help)"),
                {{"command", name}, {"suggestion", mx::tools::ClosestName(name, names)}});
}

// CLI11's parse: no status when a command is to run, else the one to exit with after help,
// the version or a refusal.
std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        return Refuse("mockexam-bank", Fill(Translate("{message} (see --help)"),
                                            {{"message", ParseErrorText(error)}}));
    }
    return std::nullopt;
}

int RunPaperCommand(const PaperArguments& paper) {
    std::optional<mx::PaperSeeds> seeds;
    if (!paper.seeds.empty()) {
        mx::PaperSeeds parsed{};
        std::string message;
        if (!mx::tools::ParseSeeds(paper.seeds, parsed, message))
            return Refuse("mockexam-bank paper", message);
        seeds = parsed;
    }
    return mx::tools::RunPaper(paper.file, seeds);
}

int RunCommand(const Commands& commands, const ToolArguments& arguments) {
    if (commands.build->parsed())
        return mx::tools::RunBuild(arguments.build);
    if (commands.exported->parsed()) {
        const ExportArguments& exported = arguments.exported;
        if (exported.table.empty() && exported.directory.empty()) {
            return Refuse("mockexam-bank export",
                          Translate("name a TABLE to print, or give -o DIR to write the bank's "
                                    "CSV files"));
        }
        return mx::tools::RunExport(exported.file, exported.table, exported.directory);
    }
    if (commands.check->parsed())
        return mx::tools::RunCheck(arguments.check.file, arguments.check.pictures);
    return RunPaperCommand(arguments.paper);
}

int RunTool(int argc, char** argv) {
    mx::tools::WriteInUserCharset();
    mx::tools::UseUserLanguage();
    CLI::App app{
        Translate("Builds, exports, checks and previews mockexam question banks "
                  "(data.mdb).")};
    DescribeTool(app);
    ToolArguments arguments;
    const Commands commands{
        AddBuildCommand(app, arguments.build), AddExportCommand(app, arguments.exported),
        AddCheckCommand(app, arguments.check), AddPaperCommand(app, arguments.paper)};
    if (const std::string unknown = UnknownCommandText(app, argc, argv); !unknown.empty())
        return Refuse("mockexam-bank", unknown);
    if (const std::optional<int> status = Parse(app, argc, argv))
        return *status;
    return RunCommand(commands, arguments);
}

// Help and the version go to stdout through CLI11, which checks no write; every command
// checks its own. A full disk or a closed pipe must not pass for success: the status becomes 2
// with one line saying so, unless a failure has been reported already.
int WithOutputChecked(int status) {
    std::string error;
    mx::tools::OutputStream out(stdout, "stdout");
    if (out.Close(error) || status == 2)
        return status;
    std::fprintf(stderr, "mockexam-bank: %s\n", error.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    return WithOutputChecked(RunTool(argc, argv));
}
