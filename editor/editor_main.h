#pragma once
// The editor's window program: `mockexam-editor [FILE]`.

namespace mx::editor {

// Starts Qt, opens FILE when given (or offers a recovered bank), runs until the window closes.
int RunEditor(int argc, char** argv);

}  // namespace mx::editor
