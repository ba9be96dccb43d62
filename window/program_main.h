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

// Returns the process's exit status.
int RunExamProgram(int argc, char** argv, const StartHooks& hooks = {});

}  // namespace mx
