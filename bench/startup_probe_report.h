#pragma once
// What the start-up probes print when the first paint of their watched label is done:
//   first-paint MS peak-rss KB cpu MS steps: [NAME MS]...
// MS counts from the wall-clock instant the caller passed as the first argument (seconds
// since the epoch with a fraction, as bash's EPOCHREALTIME gives it), taken just before
// the process was started, so loading the libraries is included. cpu is the processor time
// used so far, children that ended included: unlike the wall time, it does not grow while
// the process waits for a busy processor.
#include <sys/resource.h>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mx::bench {

inline double WallSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// The instant passed by the caller, or now when none was given.
inline double StartInstant(int argc, char** argv) {
    return argc > 1 ? std::strtod(argv[1], nullptr) : WallSeconds();
}

// Peak resident set so far, from the kernel's high-water mark.
inline long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

inline double CpuMs() {
    double ms = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            ms += static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    }
    return ms;
}

// Milestones of the start-up, printed after the first paint for finding where time goes.
class Steps {
  public:
    explicit Steps(double start) : start_(start) {}
    void Note(const char* name) { steps_.emplace_back(name, (WallSeconds() - start_) * 1e3); }
    double Start() const { return start_; }
    void Print(double paint_ms) const {
        std::printf("first-paint %.3f peak-rss %ld cpu %.3f steps:", paint_ms, PeakRssKb(),
                    CpuMs());
        for (const auto& [name, ms] : steps_)
            std::printf(" %s %.3f", name.c_str(), ms);
        std::printf("\n");
        std::fflush(stdout);
    }

  private:
    double start_;
    std::vector<std::pair<std::string, double>> steps_;
};

// Notes the paint of the watched label; when it is over and the window's backing store has
// been flushed (the next turn of the event loop), prints the report and ends the process
// without tearing down: what is measured is the way to the first picture.
inline void ReportAfterPaint(Steps& steps) {
    steps.Note("label-paint");
    QTimer::singleShot(0, [&steps] {
        steps.Print((WallSeconds() - steps.Start()) * 1e3);
        std::_Exit(0);
    });
}

// Watches the whole application for the paint of one widget, found lazily (it may not exist
// yet when the filter is installed), and reports after it.
class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(Steps& steps, std::function<QWidget*()> find)
        : steps_(steps), find_(std::move(find)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || seen_)
            return false;
        if (target_ == nullptr)
            target_ = find_();
        if (target_ == nullptr || watched != target_)
            return false;
        seen_ = true;
        ReportAfterPaint(steps_);
        return false;
    }

  private:
    Steps& steps_;
    std::function<QWidget*()> find_;
    QWidget* target_ = nullptr;
    bool seen_ = false;
};

}  // namespace mx::bench
