#pragma once
// How the exam program's process reads its bank: the reader started ahead, and what the
// window does while it waits on it. The window sets these up; only the engine talks to the
// database layer.
#include <chrono>
#include <functional>

namespace mx {

// Starts the bank's reader at the program's start, before the window: it loads while the
// window is made, and the paper's Connect hands it the bank.
void StartBankReaderAhead();

// What the window does while a request to the reader is outstanding: `waiting` about every
// 50 ms with the time waited, `over` once the request is done, if `waiting` ran.
void ShowWaitsWith(std::function<void(std::chrono::milliseconds waited)> waiting,
                   std::function<void()> over);

// Reaps readers that ended while idle (killed from outside); the window calls it now and
// then.
void ReapEndedReaders();

}  // namespace mx
