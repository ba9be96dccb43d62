#include "window/program_main.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/random_source.h"
#include "engine/bank_reading.h"
#include "engine/program.h"
#include "toolkit/busy_wait.h"
#include "toolkit/display_choice.h"
#include "toolkit/toolkit.h"
#include "window/exam_window.h"
#include "window/form.h"
#include "window/start_up.h"

namespace mx {

namespace {

// Releases the arrays when the run returns. A fatal error ends the process from inside
// the toolkit without unwinding, so the release runs at a normal exit only.
class ArrayRelease {
  public:
    explicit ArrayRelease(ExamWindow& window) : window_(window) {}
    ~ArrayRelease() { ReleaseControlArrays(window_); }
    ArrayRelease(const ArrayRelease&) = delete;
    ArrayRelease& operator=(const ArrayRelease&) = delete;

  private:
    ExamWindow& window_;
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
    ShowWaitsWith([](std::chrono::milliseconds waited) { tk::WhileWaiting(waited); },
                  [] { tk::WaitOver(); });
    tk::RepeatEvery(kReapPeriod, [] { ReapEndedReaders(); });
}

std::string Describe(const tk::DisplayTried& tried) {
    const bool x11 = tried.system == tk::WindowSystem::X11;
    const std::string variable = x11 ? "DISPLAY" : "WAYLAND_DISPLAY";
    const std::string display =
        std::string(x11 ? "the X display " : "the Wayland display ") + tried.name;
    switch (tried.fault) {
        case tk::DisplayFault::NotSet:
            break;
        case tk::DisplayFault::Unreachable:
            return display + " (" + variable + ") does not answer";
        case tk::DisplayFault::NoPlugin:
            return display + " needs Qt's " + (x11 ? "X11" : "Wayland") +
                   " plugin, from the package " + (x11 ? "qt6-qpa-plugins" : "qt6-wayland");
    }
    return variable + " is unset";
}

}  // namespace

std::string NoWindowLine(int argc, char** argv) {
    const tk::DisplayChoice choice = tk::ChooseDisplay(argc, argv);
    if (choice.usable)
        return "";
    const bool nothing_set =
        choice.named.empty() &&
        std::all_of(choice.failed.begin(), choice.failed.end(), [](const tk::DisplayTried& tried) {
            return tried.fault == tk::DisplayFault::NotSet;
        });
    if (nothing_set) {
        return "mockexam: no display to show the exam window on (DISPLAY, WAYLAND_DISPLAY and "
               "QT_QPA_PLATFORM are unset); start it in a desktop session, or on a virtual "
               "screen with xvfb-run";
    }
    std::string line = "mockexam: cannot show the exam window";
    if (!choice.named.empty())
        line += " on the platform " + choice.named;
    line += ": ";
    // A display that is unset is worth a word only when no other was named.
    std::vector<tk::DisplayTried> named;
    std::copy_if(
        choice.failed.begin(), choice.failed.end(), std::back_inserter(named),
        [](const tk::DisplayTried& tried) { return tried.fault != tk::DisplayFault::NotSet; });
    const std::vector<tk::DisplayTried>& told = named.empty() ? choice.failed : named;
    for (std::size_t i = 0; i < told.size(); ++i)
        line += (i == 0 ? "" : ", and ") + Describe(told[i]);
    return line;
}

int RunExamProgram(int argc, char** argv, const StartHooks& hooks) {
    // Where no window can be shown the toolkit would abort with a core dump and a page of
    // advice; one line says what is missing instead.
    if (const std::string line = NoWindowLine(argc, argv); !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    // The bank's reader is a process of its own: started now, it loads while the toolkit
    // starts, and the paper's Connect hands it the bank.
    StartBankReaderAhead();
    tk::Toolkit toolkit(argc, argv);
    ShowWaitsForTheBank();
    Call(hooks.toolkit_ready);
    SystemClock clock;
    ClockSeededRandom random;
    Program program(clock, random, tk::Toolkit::ProgramDirectory(), DefaultExplainBase());
    ExamWindow window(toolkit, program);
    program.view = &window;

    AllocateControlArrays(window);
    const ArrayRelease release(window);
    LoadExamWindow(window, ExamWindowForm());
    // Widgets paint from the message loop, so the label has not been painted yet.
    if (hooks.question_first_paint && !window.controls.问题标签.IsEmpty())
        toolkit.OnFirstPaint(window.controls.问题标签, hooks.question_first_paint);
    Call(hooks.window_loaded);
    toolkit.RunMessageLoop();
    return 0;
}

}  // namespace mx
