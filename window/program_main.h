#pragma once
// The program's run: the toolkit, the exam window over the bank beside the program, and
// the message loop until the window closes. The entry point calls it with no hooks; the
// start-up benchmark calls it with hooks to learn where the start has got to.
#include <functional>

namespace mx {

struct StartHooks {
    std::function<void()> toolkit_ready;  // the toolkit and its Qt application exist
    std::function<void()> window_loaded;  // the exam window is built and shown
    // The question label 问题标签 is about to be painted for the first time.
    std::function<void()> question_first_paint;
};

// True when the environment or the command line names somewhere to show the window: an X
// or Wayland display, or a Qt platform (such as offscreen).
bool HasDisplay(int argc, char** argv);

// Returns the process's exit status: 1, after one line on stderr, when there is no display.
int RunExamProgram(int argc, char** argv, const StartHooks& hooks = {});

}  // namespace mx
