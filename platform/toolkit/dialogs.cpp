// The message boxes and the web address hand-off.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QUrl>

#include "toolkit/toolkit_impl.h"

namespace mx::tk {

namespace {

// The program's window owns its message boxes, so they open over it.
QWidget* OpenWindow(const Toolkit::Impl& impl) {
    for (const auto& [id, window] : impl.windows) {
        if (!window->closed && window->widget->isVisible())
            return window->widget.get();
    }
    return nullptr;
}

void RunBox(const QString& title, const std::string& text, QWidget* owner) {
    QMessageBox box(QMessageBox::NoIcon, title, QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    // The texts come from the bank and the file system ("<b>" in a profile name, a folder
    // named "<a href=...>"): shown as written, never as markup or links.
    box.setTextFormat(Qt::PlainText);
    // The users read Chinese; some platform themes also put a picture on standard buttons.
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("确定"));
    ok->setIcon(QIcon());
    // A nested loop: the timer keeps ticking while the box waits.
    box.exec();
}

}  // namespace

void Toolkit::ShowMessage(const std::string& text) {
    RunBox(QStringLiteral("信息："), text, OpenWindow(*impl_));
}

void Toolkit::ShowSystemMessage(const std::string& text) {
    RunBox(QCoreApplication::applicationName(), text, nullptr);
}

void Toolkit::OpenWebAddress(const std::string& address) {
    // No browser, or one that fails, is not the program's concern.
    static_cast<void>(QDesktopServices::openUrl(QUrl(QString::fromStdString(address))));
}

}  // namespace mx::tk
