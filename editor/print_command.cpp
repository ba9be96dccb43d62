#include "print_command.h"

#include <cstdio>
#include <string_view>

namespace mx::editor {

bool AsksForPrinting(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--print-pdf")
            return true;
    return false;
}

int RunPrintPdf(int, char**) {
    std::fputs("mockexam-editor: printing is not built yet\n", stderr);
    return 2;
}

}  // namespace mx::editor
