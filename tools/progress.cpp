/*
 * Reports progress on stderr. The constructor decides once whether anything is shown, Update draws
 * the percentage, and Finish prints the translated done line once, also when only the destructor
 * calls it.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

#include "tool_locale.h"

namespace mx::tools {
namespace {
// A terminal shows progress from a megabyte on; a log only for inputs that take a while.
constexpr std::size_t kWorthShowing = 1u << 20;
constexpr std::size_t kLargeInput = 8u << 20;
}  // namespace

Progress::Progress(std::string label, std::size_t total, bool allowed)
    : label_(std::move(label)), total_(total) {
    terminal_ = isatty(STDERR_FILENO) != 0;
    // A 2 MB input shows progress on a terminal but stays silent in a log.
    shown_ = allowed && total >= (terminal_ ? kWorthShowing : kLargeInput);
}

Progress::~Progress() {
    Finish();
}

void Progress::Update(std::size_t done) {
    // A zero total would divide by zero.
    if (!shown_ || total_ == 0)
        return;
    const int percent =
        static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total_));
    if (terminal_) {
        std::fprintf(stderr, "\r%s: %3d%%", label_.c_str(), percent);
        std::fflush(stderr);
    } else if (percent / 10 != last_tenth_) {
        last_tenth_ = percent / 10;
        std::fprintf(stderr, "%s: %d%%\n", label_.c_str(), percent);
    }
}

void Progress::Finish() {
    if (!shown_ || finished_)
        return;
    finished_ = true;
    const std::string done = Fill(Translate("{task}: done"), {{"task", label_}});
    if (terminal_) {
        std::fprintf(stderr, "\r%s\n", done.c_str());
    } else if (last_tenth_ < 10) {
        std::fprintf(stderr, "%s\n", done.c_str());
    }
}

// `self` must point to a Progress. The total passed in is ignored in favour of the one it stores.
void Progress::Callback(void* self, std::size_t done, std::size_t) {
    static_cast<Progress*>(self)->Update(done);
}

}  // namespace mx::tools
