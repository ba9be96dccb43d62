/*
 * Checks the toolkit's timer control, 时钟 in SmallForm. It has no widget of its own, only a QTimer
 * directly under the window's widget. Writing its period starts, restarts or stops that QTimer.
 * Its Tick events keep arriving while a modal message box waits, and the tests also check how the
 * two message calls look. Each test runs on a fresh window loaded by ToolkitTest.
 */
#include <QMessageBox>
#include <QTimer>

#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

class TimerTest : public ToolkitTest {
  protected:
    // Returns the first QTimer directly under the top-level widget; FindDirectChildrenOnly keeps
    // out timers owned by child widgets.
    QTimer* Timer() const {
        return tk_.WidgetOf(window_)->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(TimerTest, IsNoWidgetAndStartsStopped) {
    EXPECT_EQ(tk_.WidgetOf(Ref("时钟")), nullptr);
    ASSERT_NE(Timer(), nullptr);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(tk_.GetInt(Ref("时钟"), prop::kTimerPeriod), 0);
}

TEST_F(TimerTest, PeriodWritesRestartOnlyOnAChange) {
    const ControlRef clock = Ref("时钟");
    tk_.SetInt(clock, prop::kTimerPeriod, 1000);
    ASSERT_TRUE(Timer()->isActive());
    // The id of this run. The same id after the next write of the same period is taken to mean the
    // timer was not restarted.
    const int first_run = Timer()->timerId();

    tk_.SetInt(clock, prop::kTimerPeriod, 1000);
    EXPECT_EQ(Timer()->timerId(), first_run) << "the same period must not restart the timer";

    tk_.SetInt(clock, prop::kTimerPeriod, 500);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Timer()->interval(), 500);
    EXPECT_EQ(tk_.GetInt(clock, prop::kTimerPeriod), 500);

    // A period of 0 stops the timer. A negative period written after a running one leaves it
    // stopped too.
    tk_.SetInt(clock, prop::kTimerPeriod, 0);
    EXPECT_FALSE(Timer()->isActive());
    tk_.SetInt(clock, prop::kTimerPeriod, 100);
    tk_.SetInt(clock, prop::kTimerPeriod, -5);
    EXPECT_FALSE(Timer()->isActive());
}

TEST_F(TimerTest, TicksNameTheTimerAndGoOnWhileAMessageBoxWaits) {
    const ControlRef clock = Ref("时钟");
    int ticks = 0;
    EventSourceInfo source;
    tk_.SetHandler(clock, Event::Tick, [&] {
        ++ticks;
        source = tk_.EventSource();
    });
    QString title;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QMessageBox::StandardButtons buttons;
    // This is a std::function so that it can schedule itself again. It checks every 5 ms, inside
    // the message box's own loop, until the box is up and at least three ticks have arrived. This
    // shows that ticks are delivered while ShowMessage blocks.
    std::function<void()> close_when_ticked = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || ticks < 3) {
            QTimer::singleShot(5, close_when_ticked);
            return;
        }
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    };
    tk_.SetInt(clock, prop::kTimerPeriod, 10);
    QTimer::singleShot(0, close_when_ticked);
    // This call blocks until close_when_ticked accepts the box.
    tk_.ShowMessage("本次得分：90");
    // Stops the timer before the checks, so that no tick runs the handler, which holds references
    // to this test's locals, after the test ends.
    tk_.SetInt(clock, prop::kTimerPeriod, 0);

    EXPECT_GE(ticks, 3);
    EXPECT_EQ(source.ref, clock);
    EXPECT_EQ(source.kind, ControlKind::Timer);
    EXPECT_EQ(title, QStringLiteral("信息："));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(TimerTest, SystemMessageHasNoOwnerAndTheApplicationsName) {
    QString title;
    QWidget* owner = this->tk_.WidgetOf(window_);
    // Runs once the box's modal loop is going. owner starts as the window's widget, so if no box
    // is found a value that fails the check is left.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        owner = box->parentWidget();
        box->accept();
    });
    tk_.ShowSystemMessage("无法打开数据库");
    EXPECT_EQ(title, QCoreApplication::applicationName());
    EXPECT_EQ(owner, nullptr);
}

}  // namespace
}  // namespace mx::tk::testing
