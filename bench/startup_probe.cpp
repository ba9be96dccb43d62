// The program's own start-up, from process start to the first paint of the question label
// 问题标签, with the bank beside this executable: the program's run (window/program_main.h)
// with its start-up hooks noting the milestones. Run through bench/startup.
#include "startup_probe_report.h"
#include "window/program_main.h"

int main(int argc, char** argv) {
    mx::bench::Steps steps(mx::bench::StartInstant(argc, argv));
    steps.Note("main");
    mx::StartHooks hooks;
    hooks.toolkit_ready = [&steps] { steps.Note("toolkit"); };
    hooks.window_loaded = [&steps] { steps.Note("window-loaded"); };
    hooks.question_first_paint = [&steps] { mx::bench::ReportAfterPaint(steps); };
    // The start instant is for this probe, not for Qt.
    mx::RunExamProgram(1, argv, hooks);
    return 1;  // the window closed before its question label was painted
}
