#include "toolkit/top_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <utility>

#include "toolkit/accessible_controls.h"

namespace mx::tk {

TopWindow::TopWindow(std::function<void()> on_closed)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      on_closed_(std::move(on_closed)) {
    // Before the caption is set: that announces the window, and Qt keeps the description
    // it first made.
    InstallAccessibleControls();
    // Esc is caught before any control sees it, so the edit box cannot keep it; the
    // application filter also sees keys posted by tests, which a shortcut would not.
    qApp->installEventFilter(this);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

TopWindow::~TopWindow() {
    qApp->removeEventFilter(this);
}

bool TopWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    if (static_cast<QWidget*>(watched)->window() != this)
        return false;
    close();
    return true;
}

void TopWindow::closeEvent(QCloseEvent* event) {
    // Nothing asks before the window closes.
    event->accept();
    if (on_closed_)
        on_closed_();
}

}  // namespace mx::tk
