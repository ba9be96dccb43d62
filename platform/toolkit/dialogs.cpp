// The message boxes and the web address hand-off.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QUrl>
#include <utility>

#include "core/web_address.h"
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
    // The desktop opens whatever it is given with its default handler: a file: address or a
    // relative path would run or show a local file. The address comes from the bank, so
    // only a web page gets through, checked once as text and once as Qt reads it.
    if (!IsWebAddress(address))
        return;
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return;
    if (impl_->address_opener) {
        impl_->address_opener(url.toString().toStdString());
        return;
    }
    // No browser, or one that fails, is not the program's concern.
    static_cast<void>(QDesktopServices::openUrl(url));
}

void Toolkit::SetAddressOpener(std::function<void(const std::string&)> opener) {
    impl_->address_opener = std::move(opener);
}

}  // namespace mx::tk
