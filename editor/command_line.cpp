/*
 * Answers --help, -h and --version on stdout before anything else runs. AnswerInformationOptions
 * scans the arguments up to the first "--" and acts on the first information option it meets,
 * leaving every other argument to the caller; Print writes the text and turns a failed write into
 * exit code 1 with a reason on stderr.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace mx::editor {
namespace {

// The man page (packaging/mockexam-editor.1.in) names every option listed here; a packaging
// test compares the two.
constexpr char kHelpText[] =
    "Usage: mockexam-editor [FILE]\n"
    "       mockexam-editor --print-pdf OUT.pdf [--papers N] [--key] [--seeds S1,S2,S3] BANK\n"
    "       mockexam-editor --help | -h | --version\n"
    "Opens the question bank editor's window, with the bank FILE (.mdb or .accdb) when given.\n"
    "Saving keeps the file it replaces as FILE.bak; unsaved edits are kept in\n"
    "$XDG_STATE_HOME/mockexam-editor/ and offered back after a crash.\n"
    "\n"
    "Options:\n"
    "  --print-pdf OUT.pdf  write papers drawn from BANK to OUT.pdf, with no window\n"
    "  --papers N           how many papers to draw (with --print-pdf)\n"
    "  --key                add the answer keys after the papers (with --print-pdf)\n"
    "  --seeds S1,S2,S3     draw the first paper with these three fractions, as\n"
    "                       `mockexam-bank paper --seeds` takes them (with --print-pdf)\n"
    "  -h, --help           print this help and exit\n"
    "  --version            print the version and exit\n"
    "\n"
    "Exit status: 0 when the window is closed or the PDF is written, 2 when the arguments or\n"
    "the bank cannot be used (a line on stderr says why).\n";

// kNone covers every other argument, file names and the --print-pdf options alike, which are
// passed over here.
enum class Request { kNone, kHelp, kVersion };

Request RequestOf(std::string_view argument) {
    if (argument == "--help" || argument == "-h")
        return Request::kHelp;
    if (argument == "--version")
        return Request::kVersion;
    return Request::kNone;
}

// A closed or full stdout (`--help > /dev/full`) is reported, never taken for success.
int Print(const char* text) {
    // Cleared so that a failure which sets no errno is still reported, as a plain write error.
    errno = 0;
    // The flush is needed too: a buffered fputs can succeed and the failure only appear when the
    // buffer is written out.
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "mockexam-editor: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return 1;
}

}  // namespace

// Starts at 1 to skip the program name; the first information option found wins, so "--version
// --help" prints only the version.
bool AnswerInformationOptions(int argc, char** argv, int& exit_code) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        // Everything after "--" is left as a file name, even one spelled "-h".
        if (argument == "--")
            return false;
        switch (RequestOf(argument)) {
            case Request::kHelp:
                exit_code = Print(kHelpText);
                return true;
            case Request::kVersion:
                exit_code = Print("mockexam-editor " MOCKEXAM_VERSION "\n");
                return true;
            case Request::kNone:
                break;
        }
    }
    return false;
}

}  // namespace mx::editor
