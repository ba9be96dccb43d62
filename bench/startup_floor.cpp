// The floor for the start-up: a bare Qt window painting one Chinese label in the font of the
// question label (Noto Sans CJK SC, 19 px bold), measured like the program's probe.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include "startup_probe_report.h"

int main(int argc, char** argv) {
    mx::bench::Steps steps(mx::bench::StartInstant(argc, argv));
    steps.Note("main");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    steps.Note("qapplication");

    QWidget window;
    window.setFixedSize(804, 507);
    QLabel label(QStringLiteral("1、发现火灾时，应立即拨打119报警。"), &window);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(19);
    font.setBold(true);
    label.setFont(font);
    label.setGeometry(17, 14, 779, 77);
    label.setWordWrap(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mx::bench::FirstPaintWatch watch(steps, [&label]() -> QWidget* { return &label; });
    app.installEventFilter(&watch);
    window.show();
    steps.Note("window-loaded");
    QApplication::exec();
    return 1;
}
