#pragma once
// The editor's information options, answered on stdout before Qt starts, so that they work on
// a terminal with no display and from a package's tests:
//   mockexam-editor --help | -h | --version

namespace mx::editor {

// True when the arguments ask for --help, -h or --version (before a "--", after which every
// argument is a file): the answer has been written to stdout and exit_code says how the
// program ends (0, or 1 when stdout could not be written; a line on stderr says why). False
// otherwise, and exit_code is left untouched.
bool AnswerInformationOptions(int argc, char** argv, int& exit_code);

}  // namespace mx::editor
