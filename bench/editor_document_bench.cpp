// The bank editor's reading and saving of a big bank, side by side with the bank tool:
//   build/bench/editor_document_bench [--questions N] [--runs R]
// A bank of N questions (default 200,000; inputs from bank_tool_inputs) is built by
// `mockexam-bank build`, then, R times each (default 3), in turns:
//   open:  ReadBank against `mockexam-bank export BANK -o DIR`: target at most 1.5 x
//   save:  SaveBank against `mockexam-bank build DIR -o BANK`: target at most 1.5 x
// Also the editor's findings over the bank in memory (rerun after each edit), a recovery
// write, and the resident memory after the first ReadBank against 3 x the file's size
// + 64 MB. Medians are printed.
#include <unistd.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bank_document.h"
#include "bank_findings.h"
#include "bank_io.h"
#include "recovery_store.h"
#include "resident_memory.h"

namespace {

namespace fs = std::filesystem;

// Measures the wall time of one call of `work` on the steady clock, so a change of the system
// clock during a run cannot skew the figure.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy and takes the middle entry; with an even count it takes the upper of the
// middle pair, e.g. four times give index 2.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Wraps a path in single quotes so that a path with spaces stays one word in the shell command.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Any nonzero status from the shell ends the whole bench with status 1, so no later timing runs
// against inputs or a bank that were never written.
void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "editor_document_bench: failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// Prints which step failed with the failure's message and ends with status 1.
[[noreturn]] void Fail(const char* what, const mx::editor::IoFailure& failure) {
    std::fprintf(stderr, "editor_document_bench: %s: %s\n", what,
                 failure.message.toStdString().c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    long questions = 200000;
    int runs = 3;
    // Reads arguments in pairs; names it does not know are skipped with their value. A lone
    // trailing option never enters the loop: `--runs` alone gives argc 2, which the even-count
    // check below turns into the usage line.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--questions")
            questions = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--runs")
            runs = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
    }
    if (questions <= 0 || runs <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: editor_document_bench [--questions N] [--runs R]\n");
        return 2;
    }
    // The folder of this executable, where bank_tool_inputs is looked for.
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string tool = MOCKEXAM_BANK_TOOL;
    std::string pattern = (fs::temp_directory_path() / "editor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const fs::path work(pattern);
    // Points XDG_STATE_HOME into the temporary folder, so whatever this process keeps there is
    // deleted with that folder at the end.
    setenv("XDG_STATE_HOME", (work / "state").c_str(), 1);
    const std::string inputs = (work / "in").string();
    const std::string bank = (work / "bank.mdb").string();
    Run(Quoted((here / "bank_tool_inputs").string()) + " " + std::to_string(questions) + " " +
        Quoted(inputs));
    Run(Quoted(tool) + " build " + Quoted(inputs) + " -o " + Quoted(bank) + " -q");
    const double file_mb = static_cast<double>(fs::file_size(bank)) / 1048576.0;

    mx::editor::ReadResult read;
    mx::editor::IoFailure failure;
    // Taken before the first ReadBank; the memory line reports both the total after it and the
    // difference from this figure.
    const long rss_before = mx::bench::ResidentKb();
    std::vector<double> open_times, export_times, save_times, build_times;
    // Only this first read is kept: its tables move into the document below, while later runs read
    // into a local result that is thrown away.
    open_times.push_back(Seconds([&] {
        if (!mx::editor::ReadBank(bank, read, failure))
            Fail("ReadBank", failure);
    }));
    const long rss_after = mx::bench::ResidentKb();

    mx::editor::BankDocument document;
    // Times Reset together with a first RowOfId lookup, reported as "Reset and the id index".
    const double reset_seconds = Seconds([&] {
        document.Reset(std::move(read.tables), {bank, read.stamp});
        document.RowOfId(1);
    });
    const std::string saved = (work / "saved.mdb").string();
    // Each run does open, export, save and build in turn, so each editor step and its bank tool
    // counterpart are timed under similar conditions.
    for (int run = 0; run < runs; ++run) {
        if (run > 0) {
            mx::editor::ReadResult again;
            open_times.push_back(Seconds([&] {
                if (!mx::editor::ReadBank(bank, again, failure))
                    Fail("ReadBank", failure);
            }));
        }
        export_times.push_back(Seconds([&] {
            Run(Quoted(tool) + " export " + Quoted(bank) + " -o " +
                Quoted((work / "out").string()));
        }));
        save_times.push_back(Seconds([&] {
            std::optional<mx::db::FileStamp> stamp;
            if (!mx::editor::SaveBank(saved, document.Tables(), std::nullopt, stamp, failure))
                Fail("SaveBank", failure);
        }));
        build_times.push_back(Seconds([&] {
            Run(Quoted(tool) + " build " + Quoted(inputs) + " -o " +
                Quoted((work / "rebuilt.mdb").string()) + " -q");
        }));
    }
    // The findings and the recovery write are timed once, over the document built from the first
    // read.
    std::size_t findings = 0;
    const double findings_seconds =
        Seconds([&] { findings = mx::editor::FindBankProblems(document.Tables(), bank).size(); });
    const double recovery_seconds = Seconds([&] {
        if (!mx::editor::WriteRecovery(document.Tables(), document.Origin(), failure))
            Fail("WriteRecovery", failure);
    });
    // Called right after the timed WriteRecovery.
    mx::editor::RemoveOwnRecovery();

    // The medians of the runs; the ratios printed are editor time over bank tool time, e.g. 3 s
    // against 2.5 s gives 1.20 x.
    const double open = Median(open_times), exported = Median(export_times);
    const double save = Median(save_times), built = Median(build_times);
    const double resident_mb = static_cast<double>(rss_after - rss_before) / 1024.0;
    const double rss_mb = static_cast<double>(rss_after) / 1024.0;
    std::printf("questions %ld, bank %.1f MB, runs %d\n", questions, file_mb, runs);
    std::printf("open:   ReadBank %.2f s, export %.2f s: %.2f x (target at most 1.5)\n", open,
                exported, open / exported);
    std::printf("save:   SaveBank %.2f s, build %.2f s: %.2f x (target at most 1.5)\n", save, built,
                save / built);
    std::printf(
        "memory: resident %.1f MB after ReadBank (%.1f MB more than before), limit %.1f MB "
        "(3 x file + 64 MB)\n",
        rss_mb, resident_mb, 3 * file_mb + 64);
    std::printf(
        "document: Reset and the id index %.3f s; findings %.2f s (%zu); recovery write "
        "%.2f s\n",
        reset_seconds, findings_seconds, findings, recovery_seconds);
    // Passing an error code keeps a failed cleanup from throwing and leaves the exit status at 0.
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 0;
}
