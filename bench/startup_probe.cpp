// The program's own start-up, from process start to the first paint of the question label
// 问题标签, with the bank beside this executable. The steps are those of the program's
// entry (app/main.cpp), with a paint watch added. Run through bench/startup.
#include <QApplication>

#include "core/date_time.h"
#include "core/random_source.h"
#include "engine/program.h"
#include "startup_probe_report.h"
#include "toolkit/toolkit.h"
#include "window/form.h"
#include "window/start_up.h"
#include "window/window_views.h"

int main(int argc, char** argv) {
    mx::bench::Steps steps(mx::bench::StartInstant(argc, argv));
    steps.Note("main");
    int qt_argc = 1;  // the start instant is for this probe, not for Qt
    mx::tk::Toolkit toolkit(qt_argc, argv);
    steps.Note("toolkit");
    mx::SystemClock clock;
    mx::ClockSeededRandom random;
    mx::Program program(toolkit, clock, random, mx::tk::Toolkit::ProgramDirectory(),
                        mx::DefaultExplainBase());
    mx::WindowViews views(program);
    program.views = &views;

    mx::bench::FirstPaintWatch watch(steps, [&]() -> QWidget* {
        const mx::tk::ControlRef label = program.controls.问题标签;
        return label.IsEmpty() ? nullptr : toolkit.WidgetOf(label);
    });
    QApplication::instance()->installEventFilter(&watch);

    mx::AllocateControlArrays(program);
    mx::LoadExamWindow(program, mx::ExamWindowForm());
    steps.Note("window-loaded");
    toolkit.RunMessageLoop();
    mx::ReleaseControlArrays(program);
    return 1;  // the window closed before its question label was painted
}
