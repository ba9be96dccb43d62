#pragma once
// The program's run: the toolkit, the exam window over the bank beside the program, and
// the message loop until the window closes. The entry point calls it with no hooks; the
// start-up benchmark calls it with hooks to learn where the start has got to.
#include <functional>
#include <string>

namespace mx {

struct StartHooks {
    std::function<void()> toolkit_ready;  // the toolkit and its Qt application exist
    std::function<void()> window_loaded;  // the exam window is built and shown
    // The question label 问题标签 is about to be painted for the first time.
    std::function<void()> question_first_paint;
};

// The one line that says why the exam window cannot be shown (no display, one that does not
// answer, Qt's plugin for it missing); empty when it can, on an X or Wayland display or on a
// Qt platform the user names (such as offscreen).
std::string NoWindowLine(int argc, char** argv);

// Returns the process's exit status: 1, after NoWindowLine on stderr, when no window can be
// shown.
int RunExamProgram(int argc, char** argv, const StartHooks& hooks = {});

}  // namespace mx
