// Long work runs off the window's thread behind a progress dialog that cancels it, and a
// bank dropped on the window opens.
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>

#include "run_with_progress.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

// The work runs on another thread, and each step continues only while progress returns true. A
// timer on this thread checks every 20 ms and clicks the dialog's button once the dialog is
// visible. The test passes only if the work ran off this thread and stopped before reaching its
// cap of 20000 one-millisecond steps.
TEST(ProgressTest, CancelStopsTheWorkAndTheWindowKeepsRunning) {
    Application();
    QWidget parent;
    parent.show();
    std::atomic<int> steps{0};
    Qt::HANDLE worker = nullptr;
    // Cancel once the dialog shows; until then the window's thread keeps handling events.
    QTimer cancel;
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* dialog = parent.findChild<QProgressDialog*>(); dialog && dialog->isVisible())
            if (auto* button = dialog->findChild<QPushButton*>())
                button->click();
    });
    cancel.start();
    RunWithProgress(&parent, "working", [&](const Progress& progress) {
        worker = QThread::currentThreadId();
        // Cancel is shown only by progress returning false. The cap of 20000 steps ends the loop
        // if Cancel is never clicked, and the final check would then fail.
        while (progress(static_cast<std::uint64_t>(steps.load()), 1000) && steps < 20000) {
            ++steps;
            QThread::msleep(1);
        }
    });
    EXPECT_NE(worker, QThread::currentThreadId());
    EXPECT_LT(steps.load(), 20000);  // stopped by Cancel, not by running out
}

// Opening the dropped bank may finish after the drop event returns, so the test polls the question
// count. It then checks that the document records the dropped file as its origin.
TEST_F(WindowTest, ABankDroppedOnTheWindowOpens) {
    const std::string path =
        WriteBank(folder_.path() / "dropped.mdb", test::GeneratedQuestions({2, 0, 0}));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint at = window_->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Document().QuestionCount() == 2; }));
    EXPECT_EQ(window_->Document().Origin().path, path);
}

TEST_F(WindowTest, DroppedTextIsRefused) {
    QMimeData data;
    data.setText("not a file");
    QDragEnterEvent enter(window_->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // The event starts out as refused, so accepting it afterwards could only be the window's own
    // decision. Text with no file URL must leave the event refused.
    enter.setAccepted(false);
    QApplication::sendEvent(window_.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

}  // namespace
}  // namespace mx::editor::testing
