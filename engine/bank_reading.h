#pragma once
// What the exam window does while its bank is read by the reader process, and reaping
// readers killed from outside. The window sets these up; only the engine talks to the
// database layer.
#include <chrono>
#include <functional>

namespace mx {

// Starts the bank's reader at the program's start, before the window: it loads while the
// window is made, and the first paper's Connect hands it the bank.
void StartBankReaderAhead();

// What the window does while a request to the reader is outstanding: `waiting` about every
// 50 ms with the time waited, `over` once the request is done, if `waiting` ran.
void ShowWaitsWith(std::function<void(std::chrono::milliseconds waited)> waiting,
                   std::function<void()> over);

// Reaps readers that ended while idle (killed from outside); the window calls it now and
// then.
void ReapEndedReaders();

}  // namespace mx
