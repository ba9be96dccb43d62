#pragma once
// The editor's window program: `mockexam-editor [FILE]`.

namespace mx::editor {

// What the process does before Qt starts: the worker that will read the bank is started, and
// the memory allocator told to grow in large steps. The program and its start-up probe call it.
void PrepareEditorProcess();

// Starts Qt, opens FILE when given (or offers a recovered bank), runs until the window closes.
int RunEditor(int argc, char** argv);

}  // namespace mx::editor
