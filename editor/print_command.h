#pragma once
// `mockexam-editor --print-pdf OUT.pdf [--papers N] [--key] [--answer-sheet]
// [--page-size A4|Letter] [--seeds s1,s2,s3] BANK`: papers drawn from a bank written as a PDF,
// with no display needed. The first paper takes the seeds given (as `mockexam-bank paper
// --seeds` takes them); the others, and the first without --seeds, take seeds drawn as the
// exam draws them. Each paper's seeds are printed on it and on stdout, one line per paper:
// "NUMBER<TAB>s1,s2,s3".

namespace mx::editor {

// True when the arguments ask for printing (they name --print-pdf).
bool AsksForPrinting(int argc, char** argv);

// 0 written, 2 unusable input or a file that cannot be written; one line on stderr says why,
// and OUT is then left as it was.
int RunPrintPdf(int argc, char** argv);

}  // namespace mx::editor
