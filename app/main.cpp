// The mockexam entry point: one exam window over the bank beside the program.
#include <cstdio>
#include <string_view>

#include "window/program_main.h"

namespace {

constexpr char kHelp[] =
    "Usage: mockexam [--help | --version]\n"
    "Opens the exam window: a timed mock exam drawn from the question bank data.mdb beside\n"
    "the program, with the pictures of its questions in picture/ beside the bank.\n"
    "Exit status: 0 when the window is closed, 1 when it cannot be shown (a line on stderr\n"
    "says why).\n";

// --help and --version answer on stdout without a window, so they work on a terminal with
// no display; every other argument is left to the toolkit, which ignores what it does not
// know.
int AnswerRequest(std::string_view argument) {
    if (argument == "--help" || argument == "-h")
        return std::fputs(kHelp, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (argument == "--version")
        return std::printf("mockexam %s\n", MOCKEXAM_VERSION) > 0 && std::fflush(stdout) == 0 ? 0
                                                                                              : 1;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (const int status = AnswerRequest(argv[i]); status >= 0)
            return status;
    }
    return mx::RunExamProgram(argc, argv);
}
