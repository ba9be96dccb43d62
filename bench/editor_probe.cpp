// The bank editor's window timed to the moment a teacher sees the questions: the first
// paint of the list with rows in it. Run by bench/editor, offscreen:
//   editor_probe EPOCH open BANK          from process start (EPOCH, bash's $EPOCHREALTIME
//                                         just before the start) to the list's first paint
//                                         with the bank's rows; prints first-paint MS and
//                                         rss KB (resident memory with the bank open)
//   editor_probe EPOCH save BANK OUT      the bank opened, then the time of Save As OUT
//                                         (save MS)
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor_main.h"
#include "main_window.h"
#include "table_first_paint.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: editor_probe EPOCH open BANK | EPOCH save BANK OUT\n");
        return 2;
    }
    const double epoch_ms = std::atof(argv[1]) * 1000.0;
    const bool save = std::strcmp(argv[2], "save") == 0;
    mx::editor::PrepareEditorProcess();  // as RunEditor does
    QApplication application(argc, argv);
    QApplication::setApplicationName("mockexam-editor-probe");
    mx::editor::MainWindow window;
    mx::bench::TableFirstPaint watch(window.List(), epoch_ms);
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
