#pragma once
// `mockexam-editor --print-pdf OUT.pdf [--papers N] [--key] [--seeds s1,s2,s3] BANK`: papers
// drawn from a bank written as a PDF, with no display needed.

namespace mx::editor {

// True when the arguments ask for printing (they name --print-pdf).
bool AsksForPrinting(int argc, char** argv);

// 0 written, 2 unusable input; one line on stderr says why.
int RunPrintPdf(int argc, char** argv);

}  // namespace mx::editor
