// mockexam-bank: builds question banks from CSV, exports, checks and previews them.
// CLI11's inlined string splitting trips GCC 12's flow-based null check, a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "build_command.h"
#include "check_command.h"
#include "closest_name.h"
#include "export_command.h"
#include "paper_command.h"
#include "tool_locale.h"

int main(int argc, char** argv) {
    mx::tools::UseUserLanguage();
    CLI::App app{"Builds, exports, checks and previews mockexam question banks (data.mdb)."};
    app.name("mockexam-bank");
    app.require_subcommand(1);
    app.footer("Exit status: 0 success, 1 problems found (check), 2 unusable input.");
    app.set_version_flag("--version", std::string("mockexam-bank ") + MOCKEXAM_VERSION,
                         "Print the version and exit");

    mx::tools::BuildOptions build;
    CLI::App* build_command = app.add_subcommand(
        "build", "Build a bank from DIR/config.csv, DIR/shiti.csv (and check DIR/picture/).");
    build_command->add_option("DIR", build.directory, "Folder with config.csv and shiti.csv")
        ->required();
    build_command->add_option("-o,--output", build.output, "The bank file to write")->required();
    build_command->add_option("--config", build.config_path, "Read config from this CSV file");
    build_command->add_option("--shiti", build.shiti_path, "Read the questions from this CSV file");
    build_command->add_option("--pictures", build.pictures,
                              "Check pictures in this folder (default: DIR/picture)");
    build_command->add_flag("-q,--quiet", build.quiet,
                            "Print no encodings, warnings, progress or summary");
    build_command->add_flag("--force", build.force,
                            "Replace the output file even when it is not an Access database");

    std::string export_file, export_table, export_directory;
    CLI::App* export_command = app.add_subcommand(
        "export",
        "Print TABLE as CSV, or write the bank's config.csv and shiti.csv to -o DIR. The CSV is "
        "UTF-8; OLE and binary fields are written as hexadecimal digits, two a byte (like "
        "mdb-export -b hex).");
    export_command->add_option("FILE", export_file, "An Access file (.mdb)")->required();
    export_command->add_option("TABLE", export_table, "The table to print");
    export_command->add_option("-o,--output", export_directory,
                               "Write the CSV files into this folder");

    std::string check_file, check_pictures;
    CLI::App* check_command = app.add_subcommand(
        "check", "List every problem of a bank, one a line; exit 1 when there is any.");
    check_command->add_option("FILE", check_file, "The bank (data.mdb)")->required();
    check_command->add_option("--pictures", check_pictures,
                              "Picture folder (default: picture/ beside the bank)");

    std::string paper_file, paper_seeds;
    CLI::App* paper_command = app.add_subcommand(
        "paper", "Print the paper query for the bank's profile and the paper it draws.");
    paper_command->add_option("FILE", paper_file, "The bank (data.mdb)")->required();
    paper_command->add_option("--seeds", paper_seeds,
                              "Three fractions s1,s2,s3 (default: drawn as the program draws)");

    if (argc > 1 && argv[1][0] != '-') {
        const std::string name = argv[1];
        std::vector<std::string> names;
        for (const CLI::App* command : app.get_subcommands({}))
            names.push_back(command->get_name());
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            std::fprintf(
                stderr,
                "mockexam-bank: unknown command \"%s\"; did you mean \"%s\"? (see --help)\n",
                name.c_str(), mx::tools::ClosestName(name, names).c_str());
            return 2;
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "mockexam-bank: %s (see --help)\n", error.what());
        return 2;
    }

    if (build_command->parsed())
        return mx::tools::RunBuild(build);
    if (export_command->parsed()) {
        if (export_table.empty() && export_directory.empty()) {
            std::fprintf(stderr,
                         "mockexam-bank export: name a TABLE to print, or give -o DIR to write "
                         "the bank's CSV files\n");
            return 2;
        }
        return mx::tools::RunExport(export_file, export_table, export_directory);
    }
    if (check_command->parsed())
        return mx::tools::RunCheck(check_file, check_pictures);
    std::optional<mx::PaperSeeds> seeds;
    if (!paper_seeds.empty()) {
        mx::PaperSeeds parsed{};
        std::string message;
        if (!mx::tools::ParseSeeds(paper_seeds, parsed, message)) {
            std::fprintf(stderr, "mockexam-bank paper: %s\n", message.c_str());
            return 2;
        }
        seeds = parsed;
    }
    return mx::tools::RunPaper(paper_file, seeds);
}
