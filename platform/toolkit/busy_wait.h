#pragma once
// Waiting on something slow on the window's thread (the bank's reader): the windows keep
// painting and show that the program is busy, and no event handler runs meanwhile, so the
// procedure that waits goes on exactly as if the call had simply taken long. No Qt header.
#include <chrono>
#include <functional>

namespace mx::tk {

// How long a wait goes unseen: a paper read from a local disk is done well within it.
inline constexpr std::chrono::milliseconds kBusyAfter{500};
// The note shown over the window while the bank is being read.
inline constexpr const char* kBusyNote = "正在读取题库…";

// Called again and again while this thread waits, `waited` since the wait began. From
// kBusyAfter on: a wait cursor and the note kBusyNote, and the pending events other than
// user input are processed (painting above all). The user's clicks and keys wait for the
// message loop; the timers' ticks are dropped and closing a window is refused until the
// wait is over, so that no handler runs inside the procedure that waits. Nothing without
// a running toolkit.
void WhileWaiting(std::chrono::milliseconds waited);
// The wait is over: the cursor and the note go.
void WaitOver();
// Whether the note is up (tests).
bool BusyNoteShown();

// Runs `chore` every `period` from the message loop, for as long as the toolkit runs.
void RepeatEvery(std::chrono::milliseconds period, std::function<void()> chore);

}  // namespace mx::tk
