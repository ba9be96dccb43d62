#pragma once
// The end of a start-up run: the first paint of a table view's viewport while its model holds
// rows, timed from the process's start. Shared by the editor's probe and its bare floor, so
// that both stop at the same moment and print the same line.
#include <sys/time.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTableView>
#include <QTimer>

#include <cstdio>

#include "resident_memory.h"

namespace mx::bench {

// Milliseconds since the epoch, as bash's $EPOCHREALTIME counts them.
inline double NowMs() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_usec) / 1000.0;
}

// Installed on the table's viewport: at the first paint with rows, prints "first-paint MS rss
// KB" (MS since `epoch_ms`) once that paint is done, and ends the application.
class TableFirstPaint : public QObject {
  public:
    TableFirstPaint(QTableView* table, double epoch_ms) : table_(table), epoch_ms_(epoch_ms) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint && table_->model() != nullptr &&
            table_->model()->rowCount() > 0) {
            done_ = true;
            const double ms = NowMs() - epoch_ms_;
            QTimer::singleShot(0, [ms] {
                std::printf("first-paint %.1f rss %ld\n", ms, ResidentKb());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QTableView* table_;
    double epoch_ms_;
    bool done_ = false;
};

}  // namespace mx::bench
