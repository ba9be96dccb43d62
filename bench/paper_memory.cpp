// Memory over many new papers: the program's own run (window/program_main.h) over the bank
// beside this executable; once the window is loaded, 重新出卷 is clicked again and again, each
// paper drawn and painted before the next click. Prints the resident memory of this process
// and of its bank reader after 0, 10, 50, 100, 150 and 200 papers (or up to PAPERS), and the
// growth per paper after the first ten. Run through bench/paper_memory; to see what holds the
// memory, run it under heaptrack twice (10 papers and 200) and compare what each leaves.
//   paper_memory [PAPERS]
#include <malloc.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "window/program_main.h"

namespace {

long StatusKb(const std::string& status_file, const std::string& field) {
    std::ifstream status(status_file);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

long ResidentKb(const std::string& status_file) {
    return StatusKb(status_file, "VmRSS");
}

// The bank reader: this process's one child that is a mockexam-dbworker.
long WorkerResidentKb() {
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    long pid = 0;
    while (children >> pid) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("mockexam-dbwork", 0) == 0)
            return ResidentKb("/proc/" + std::to_string(pid) + "/status");
    }
    return -1;
}

QAbstractButton* NewPaperButton() {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button != nullptr && button->text() == QStringLiteral("重新出卷"))
            return button;
    }
    return nullptr;
}

struct Run {
    int papers = 200;
    int done = 0;
    long after_ten = 0;
    std::size_t heap_after_ten = 0;
};

bool Milestone(int done, int papers) {
    return done == 0 || done == 10 || done % 50 == 0 || done == papers;
}

void Report(Run& run) {
    const long self = ResidentKb("/proc/self/status");
    if (run.done == 10) {
        run.after_ten = self;
        run.heap_after_ten = mallinfo2().uordblks;
    }
    // The heap in use apart from what the allocator keeps free: growth there is held by the
    // program, growth of the resident memory alone is the allocator's.
    const struct mallinfo2 heap = mallinfo2();
    // Resident pages of files (the fonts' glyphs met for the first time, code run for the
    // first time) are shared and clean: the system takes them back when it needs to.
    std::printf(
        "papers %4d: program %.1f MB (anonymous %.1f MB, files %.1f MB; heap in use %.1f MB, "
        "mapped %.1f MB, kept free %.1f MB), reader %.1f MB\n",
        run.done, static_cast<double>(self) / 1024.0,
        static_cast<double>(StatusKb("/proc/self/status", "RssAnon")) / 1024.0,
        static_cast<double>(StatusKb("/proc/self/status", "RssFile")) / 1024.0,
        static_cast<double>(heap.uordblks) / 1048576.0,
        static_cast<double>(heap.hblkhd) / 1048576.0,
        static_cast<double>(heap.fordblks) / 1048576.0,
        static_cast<double>(WorkerResidentKb()) / 1024.0);
    if (run.done == run.papers && run.papers > 10) {
        std::printf(
            "growth after the first ten papers: %.1f kB per paper resident, %.1f kB heap\n",
            static_cast<double>(self - run.after_ten) / (run.papers - 10),
            static_cast<double>(heap.uordblks - run.heap_after_ten) / 1024.0 / (run.papers - 10));
    }
    std::fflush(stdout);
}

void Next(Run& run, QAbstractButton* button) {
    if (Milestone(run.done, run.papers))
        Report(run);
    if (run.done == run.papers) {
        // Ended at once, with everything still in place: under heaptrack, what it reports
        // as not freed is what the program held after the last paper.
        std::_Exit(0);
    }
    ++run.done;
    button->click();
    // The paper is painted before the next one is drawn.
    QTimer::singleShot(0, [&run, button] { Next(run, button); });
}

}  // namespace

int main(int argc, char** argv) {
    static Run run;
    if (argc > 1)
        run.papers = std::atoi(argv[1]);
    mx::StartHooks hooks;
    hooks.window_loaded = [] {
        QAbstractButton* button = NewPaperButton();
        if (button == nullptr) {
            std::fputs("no 重新出卷 button\n", stderr);
            std::exit(1);
        }
        QTimer::singleShot(0, [button] { Next(run, button); });
    };
    int qt_argc = 1;
    return mx::RunExamProgram(qt_argc, argv, hooks);
}
