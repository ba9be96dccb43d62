// mockexam-editor: the bank editor. Printing from the command line needs no display, so it is
// answered before any window starts.
#include "editor_main.h"
#include "print_command.h"

int main(int argc, char** argv) {
    if (mx::editor::AsksForPrinting(argc, argv))
        return mx::editor::RunPrintPdf(argc, argv);
    return mx::editor::RunEditor(argc, argv);
}
