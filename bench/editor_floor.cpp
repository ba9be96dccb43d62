// The floor for the editor's start-up: a bare Qt main window with a table view of a few
// rows, timed from process start to the table's first paint with rows:
//   editor_floor EPOCH     prints first-paint MS and rss KB
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

#include <cstdlib>

#include "table_first_paint.h"

int main(int argc, char** argv) {
    const double epoch_ms = argc > 1 ? std::atof(argv[1]) * 1000.0 : mx::bench::NowMs();
    QApplication application(argc, argv);
    QMainWindow window;
    QStandardItemModel model(100, 7);
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 7; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("判断题 %1").arg(row)));
    auto* table = new QTableView(&window);
    table->setModel(&model);
    window.setCentralWidget(table);
    mx::bench::TableFirstPaint watch(table, epoch_ms);
    table->viewport()->installEventFilter(&watch);
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
