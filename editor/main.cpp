// mockexam-editor: the bank editor. --help, --version and printing from the command line need
// no display, so they are answered before any window starts.
#include "command_line.h"
#include "editor_main.h"
#include "print_command.h"

int main(int argc, char** argv) {
    if (int code = 0; mx::editor::AnswerInformationOptions(argc, argv, code))
        return code;
    if (mx::editor::AsksForPrinting(argc, argv))
        return mx::editor::RunPrintPdf(argc, argv);
    return mx::editor::RunEditor(argc, argv);
}
