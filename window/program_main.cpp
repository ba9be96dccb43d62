#include "window/program_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/date_time.h"
#include "core/random_source.h"
#include "db/worker_process.h"
#include "engine/program.h"
#include "toolkit/busy_wait.h"
#include "toolkit/toolkit.h"
#include "window/form.h"
#include "window/start_up.h"
#include "window/window_views.h"

namespace mx {

namespace {

// Releases the arrays when the run returns. A fatal error ends the process from inside
// the toolkit without unwinding, so the release runs at a normal exit only.
class ArrayRelease {
  public:
    explicit ArrayRelease(Program& program) : program_(program) {}
    ~ArrayRelease() { ReleaseControlArrays(program_); }
    ArrayRelease(const ArrayRelease&) = delete;
    ArrayRelease& operator=(const ArrayRelease&) = delete;

  private:
    Program& program_;
};

void Call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

// How often workers that ended while idle (killed from outside) are reaped.
constexpr std::chrono::seconds kReapPeriod{2};

// While a paper is read, the window keeps painting and shows that it is busy; the
// procedure that reads goes on only once the reader has answered.
void ShowWaitsForTheBank() {
    db::SetWaitHooks({[](std::chrono::milliseconds waited) { tk::WhileWaiting(waited); },
                      [] { tk::WaitOver(); }});
    tk::RepeatEvery(kReapPeriod, [] { db::ReapEndedWorkers(); });
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay(int argc, char** argv) {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
            arg.starts_with("--platform="))
            return true;
    }
    return false;
}

int RunExamProgram(int argc, char** argv, const StartHooks& hooks) {
    // Without a display the toolkit would abort with a core dump and a page of advice; one
    // line says what is missing instead.
    if (!HasDisplay(argc, argv)) {
        std::fputs(
            "mockexam: no display to show the exam window on (DISPLAY, WAYLAND_DISPLAY and "
            "QT_QPA_PLATFORM are unset); start it in a desktop session, or on a virtual screen "
            "with xvfb-run\n",
            stderr);
        return 1;
    }
    // The bank's reader is a process of its own: started now, it loads while the toolkit
    // starts, and the paper's Connect hands it the bank.
    db::StartSpareWorker();
    tk::Toolkit toolkit(argc, argv);
    ShowWaitsForTheBank();
    Call(hooks.toolkit_ready);
    SystemClock clock;
    ClockSeededRandom random;
    Program program(toolkit, clock, random, tk::Toolkit::ProgramDirectory(), DefaultExplainBase());
    WindowViews views(program);
    program.views = &views;

    AllocateControlArrays(program);
    const ArrayRelease release(program);
    LoadExamWindow(program, ExamWindowForm());
    // Widgets paint from the message loop, so the label has not been painted yet.
    if (hooks.question_first_paint && !program.controls.问题标签.IsEmpty())
        toolkit.OnFirstPaint(program.controls.问题标签, hooks.question_first_paint);
    Call(hooks.window_loaded);
    toolkit.RunMessageLoop();
    return 0;
}

}  // namespace mx
