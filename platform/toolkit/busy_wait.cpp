/*
 * Signals a long wait on the window's thread and stops any handler from running inside it.
 * WhileWaiting is called again and again by the waiting code. Its first call past kBusyAfter
 * installs an application-wide HoldHandlers filter, sets the wait cursor and shows a frameless
 * note centred over a window, and every call then handles pending non-input events. WaitOver
 * undoes all three. The shared Busy state makes repeated calls to either function harmless.
 */
#include "toolkit/busy_wait.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace mx::tk {

namespace {

// Holds back, while the wait lasts, the events that would run a handler without the user's
// input being involved: a repeating timer's tick (the countdown) and a window's close.
class HoldHandlers : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Timer events are delivered to the QTimer itself, so the watched object tells which timer
        // ticked. Returning true drops a repeating timer's tick, while single-shot timers and
        // timer events of other objects pass through.
        if (event->type() == QEvent::Timer) {
            const auto* timer = qobject_cast<QTimer*>(watched);
            return timer != nullptr && !timer->isSingleShot();
        }
        if (event->type() == QEvent::Close) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow()) {
                // Ignoring the event as well as swallowing it leaves the window open; closes of
                // child widgets pass through.
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

// Shared by the process. `shown` guards the one-time setup and teardown. `note` is a QPointer, so
// a deleted label reads as null and is rebuilt. `hold` is the installed filter and is deleted in
// WaitOver.
struct Busy {
    bool shown = false;
    QPointer<QLabel> note;
    HoldHandlers* hold = nullptr;
};

Busy& State() {
    static Busy busy;
    return busy;
}

// The window the note goes over: the visible one that is active, else any visible one.
QWidget* OverWindow(const QWidget* note) {
    // The note is itself a top-level window and may be active or visible, so both searches skip
    // it.
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != note)
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != note && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QLabel* MakeNote() {
    auto* note = new QLabel(QString::fromUtf8(kBusyNote));
    // Its title too, for window lists and screen readers.
    note->setWindowTitle(note->text());
    note->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    note->setAttribute(Qt::WA_ShowWithoutActivating);
    note->setFrameStyle(QFrame::Box | QFrame::Plain);
    note->setMargin(12);
    note->setAlignment(Qt::AlignCenter);
    note->adjustSize();
    return note;
}

void ShowNote(Busy& busy) {
    if (busy.note.isNull())
        busy.note = MakeNote();
    QLabel* note = busy.note.data();
    if (note == nullptr)
        return;
    // Over the window's centre; at start-up, before the window shows, over the screen's.
    QPoint centre;
    if (const QWidget* window = OverWindow(note)) {
        centre = window->frameGeometry().center();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        centre = screen->availableGeometry().center();
    }
    const QSize size = note->size();
    note->move(centre - QPoint(size.width() / 2, size.height() / 2));
    note->show();
    note->raise();
}

}  // namespace

void WhileWaiting(std::chrono::milliseconds waited) {
    // qobject_cast gives null both when there is no application and when it is only a
    // QCoreApplication, so both cases return here.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || waited < kBusyAfter)
        return;
    Busy& busy = State();
    if (!busy.shown) {
        busy.shown = true;
        busy.hold = new HoldHandlers;
        QCoreApplication::instance()->installEventFilter(busy.hold);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ShowNote(busy);
    }
    // Clicks and keys stay queued for the message loop; painting and other events are handled now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitOver() {
    Busy& busy = State();
    if (!busy.shown)
        return;
    busy.shown = false;
    if (busy.note != nullptr)
        busy.note->hide();
    QApplication::restoreOverrideCursor();
    // Removed from the application before it is deleted, so no event is routed to the filter
    // afterwards.
    QCoreApplication::instance()->removeEventFilter(busy.hold);
    delete busy.hold;
    busy.hold = nullptr;
}

bool BusyNoteShown() {
    const Busy& busy = State();
    const QLabel* note = busy.note.data();
    // Reads false after WaitOver even though the label still exists, because `shown` is cleared
    // there.
    return busy.shown && note != nullptr && note->isVisible();
}

void RepeatEvery(std::chrono::milliseconds period, std::function<void()> chore) {
    // Parented to the application object, so it lives until that object goes. Its ticks are
    // dropped by HoldHandlers while a wait is shown.
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, std::move(chore));
    timer->start(period);
}

}  // namespace mx::tk
