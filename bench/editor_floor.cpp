// The floor for the editor's start-up: a bare Qt main window with a table view of a few
// rows, timed from process start to the table's first paint with rows:
//   editor_floor EPOCH     prints first-paint MS and rss KB
#include <sys/time.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "resident_memory.h"

namespace {

double NowMs() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_usec) / 1000.0;
}

class FirstPaint : public QObject {
  public:
    explicit FirstPaint(double epoch_ms) : epoch_ms_(epoch_ms) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint) {
            done_ = true;
            const double ms = NowMs() - epoch_ms_;
            QTimer::singleShot(0, [ms] {
                std::printf("first-paint %.1f rss %ld\n", ms, mx::bench::ResidentKb());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    double epoch_ms_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const double epoch_ms = argc > 1 ? std::atof(argv[1]) * 1000.0 : NowMs();
    QApplication application(argc, argv);
    QMainWindow window;
    QStandardItemModel model(100, 7);
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 7; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("判断题 %1").arg(row)));
    auto* table = new QTableView(&window);
    table->setModel(&model);
    window.setCentralWidget(table);
    FirstPaint watch(epoch_ms);
    table->viewport()->installEventFilter(&watch);
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
