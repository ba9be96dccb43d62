// Waiting on the bank's reader on the window's thread: past half a second the window keeps
// painting and shows the note and a wait cursor, while no handler runs (the timer's ticks
// are held back, a close is refused, the user's input waits); afterwards all is as before.
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QThread>
#include <QTimer>
#include <chrono>

#include "toolkit/busy_wait.h"
#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

using std::chrono::milliseconds;

// Counts its paint events.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// A wait of `length` as the database layer makes it: a call every 50 ms.
void Wait(milliseconds from, milliseconds length) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < length.count()) {
        WhileWaiting(from + milliseconds(clock.elapsed()));
        QThread::msleep(50);
    }
}

class BusyWaitTest : public ToolkitTest {
  protected:
    void TearDown() override {
        WaitOver();
        ToolkitTest::TearDown();
    }
};

TEST_F(BusyWaitTest, AShortWaitShowsNothingAndRunsNothing) {
    int ticks = 0;
    tk_.SetHandler(Ref("时钟"), Event::Tick, [&] { ++ticks; });
    tk_.SetInt(Ref("时钟"), prop::kTimerPeriod, 10);
    Wait(milliseconds(0), kBusyAfter - milliseconds(150));
    EXPECT_FALSE(BusyNoteShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    WaitOver();
    tk_.SetInt(Ref("时钟"), prop::kTimerPeriod, 0);
    EXPECT_EQ(ticks, 0) << "no event was processed during the wait";
}

TEST_F(BusyWaitTest, ALongWaitPaintsShowsItIsBusyAndRunsNoHandler) {
    QApplication::processEvents();
    int ticks = 0;
    tk_.SetHandler(Ref("时钟"), Event::Tick, [&] { ++ticks; });
    tk_.SetInt(Ref("时钟"), prop::kTimerPeriod, 10);
    PaintCounter counter;
    Widget("标签")->installEventFilter(&counter);
    tk_.SetText(Ref("标签"), prop::kLabelCaption, "新的文字");

    Wait(kBusyAfter, milliseconds(400));

    EXPECT_TRUE(BusyNoteShown());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_GT(counter.paints, 0) << "the window keeps painting";
    EXPECT_EQ(ticks, 0) << "the timer's handler ran inside the wait";
    QCloseEvent close;
    QApplication::sendEvent(tk_.WidgetOf(window_), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(tk_.WidgetOf(window_)->isVisible());

    WaitOver();
    EXPECT_FALSE(BusyNoteShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The timer ticks again once the wait is over.
    QElapsedTimer clock;
    clock.start();
    while (ticks == 0 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    tk_.SetInt(Ref("时钟"), prop::kTimerPeriod, 0);
    EXPECT_GT(ticks, 0);
    Widget("标签")->removeEventFilter(&counter);
}

TEST_F(BusyWaitTest, TheNoteSaysWhatIsGoingOn) {
    Wait(kBusyAfter, milliseconds(100));
    const QLabel* note = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->isVisible())
            note = label;
    }
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("正在读取题库…"));
}

}  // namespace
}  // namespace mx::tk::testing
