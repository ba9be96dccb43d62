// The editor's paper printing, start-up left out: the bank is read first, then PAPERS km1 papers
// (the first with the seeds 0.25,0.5,0.75, the others drawn) and their keys are laid out and
// written to OUT as the editor writes a PDF. Prints the time that took (wall and processor) and
// this process's peak resident memory. Run through bench/print_papers, which compares 1 paper with
// 100.
//   print_layout PAPERS BANK OUT
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/random_source.h"
#include "db/bank_tables.h"
#include "db/record_set.h"
#include "page_writer.h"
#include "paper_layout.h"
#include "resident_memory.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: print_layout PAPERS BANK OUT\n");
        return 2;
    }
    const int papers = std::atoi(argv[1]);
    mx::db::Connection connection;
    mx::db::BankTables tables;
    mx::db::DbError error;
    if (!connection.Connect(argv[2], "") || !mx::db::ReadBankTables(connection, tables, error)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 2;
    }
    mx::editor::PrintOutcome outcome;
    {
        QPdfWriter pdf(&file);
        mx::editor::ApplyPageSize(pdf, mx::editor::PrintPageSize::A4);
        mx::editor::PaperPrintOptions options;
        options.papers = papers;
        options.key = true;
        options.seeds = {{0.25, 0.5, 0.75}};
        mx::ClockSeededRandom random;
        if (!mx::editor::PrintPapers(pdf, tables, argv[2], options, random, outcome)) {
            std::fprintf(stderr, "%s\n", outcome.error.toLocal8Bit().constData());
            return 2;
        }
    }
    file.close();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The processor time too: on a busy machine the wall time waits for other processes.
    const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    std::printf("papers %d layout-ms %.2f cpu-ms %.2f peak-rss-kb %ld pages %d\n", papers, ms,
                cpu_ms, mx::bench::PeakResidentKb(), outcome.pages);
    return 0;
}
