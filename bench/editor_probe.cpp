// The bank editor's window timed to the moment a teacher sees the questions: the first
// paint of the list with rows in it. Run by bench/editor, offscreen:
//   editor_probe EPOCH open BANK          from process start (EPOCH, bash's $EPOCHREALTIME
//                                         just before the start) to the list's first paint
//                                         with the bank's rows; prints first-paint MS and
//                                         rss KB (resident memory with the bank open)
//   editor_probe EPOCH save BANK OUT      the bank opened, then the time of Save As OUT
//                                         (save MS)
#include <sys/time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/worker_process.h"
#include "main_window.h"
#include "resident_memory.h"

namespace {

double NowMs() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_usec) / 1000.0;
}

// Watches the list's viewport: the first paint while the list holds rows ends the run.
class FirstRowsPaint : public QObject {
  public:
    FirstRowsPaint(QTableView* list, double epoch_ms) : list_(list), epoch_ms_(epoch_ms) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint && list_->model()->rowCount() > 0) {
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
    QTableView* list_;
    double epoch_ms_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: editor_probe EPOCH open BANK | EPOCH save BANK OUT\n");
        return 2;
    }
    const double epoch_ms = std::atof(argv[1]) * 1000.0;
    const bool save = std::strcmp(argv[2], "save") == 0;
    mx::db::StartSpareWorker();  // as RunEditor does
    QApplication application(argc, argv);
    QApplication::setApplicationName("mockexam-editor-probe");
    mx::editor::MainWindow window;
    FirstRowsPaint watch(window.List(), epoch_ms);
    if (!save)
        window.List()->viewport()->installEventFilter(&watch);
    window.show();
    const QString bank = QString::fromLocal8Bit(argv[3]);
    QTimer::singleShot(0, [&] {
        if (!window.OpenFile(bank)) {
            QApplication::exit(1);
            return;
        }
        if (save) {
            QElapsedTimer timer;
            timer.start();
            const bool ok = window.SaveTo(QString::fromLocal8Bit(argv[4]));
            std::printf("save %.1f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
            QApplication::exit(ok ? 0 : 1);
        }
    });
    return QApplication::exec();
}
