// The fatal run-time error: the "错误" box, then the process ends at once with status -1.
// The release registered with atexit must not run, so the end is _exit.
#include <unistd.h>
#include <QMessageBox>
#include <QTimer>

#include "toolkit/toolkit_impl.h"

namespace mx::tk {

namespace {

constexpr int kFatalExitStatus = -1;

}  // namespace

QString FatalErrorText(int code) {
    QString text = QStringLiteral("运行时出错!\n\n");
    // The window-not-loaded error has no number of its own, so its box shows none.
    if (code != kWindowNotLoaded) {
        text += QStringLiteral("错误代码：") + QString::number(code) + QStringLiteral("\n\n");
    }
    return text + QStringLiteral("错误信息：") + QString::fromStdString(FatalMessage(code));
}

void Toolkit::FatalError(int code) {
    // An error raised while the box is up (by a handler that slipped through) ends at once.
    if (impl_->in_fatal)
        ::_exit(kFatalExitStatus);
    impl_->in_fatal = true;
    impl_->stopped = true;
    for (const auto& [id, window] : impl_->windows) {
        for (const auto& control : window->controls) {
            if (control->timer != nullptr)
                control->timer->stop();
        }
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), FatalErrorText(code),
                    QMessageBox::Ok, nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    ::_exit(kFatalExitStatus);
}

}  // namespace mx::tk
