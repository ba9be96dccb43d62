/*
 * Checks the top-level window built from SmallForm on the 1280 x 1024 offscreen screen: its size
 * and centred position, its flags, title and icon, and Esc closing it from any control. It also
 * checks that the message loop ends once the window closes, and the program directory and default
 * font the toolkit sets up. Tests that need a window of their own load and unload it themselves.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

TEST_F(ToolkitTest, WindowIsCentredWithItsOuterSizeOnA1280By1024Screen) {
    const QWidget* top = tk_.WidgetOf(window_);
    EXPECT_EQ(tk_.GetInt(window_, prop::kWidth), 816);
    EXPECT_EQ(tk_.GetInt(window_, prop::kHeight), 538);
    // No window manager here: the client area sits where the frame would start.
    EXPECT_EQ(top->size(), QSize(816 - kFrameWidth, 538 - kFrameHeight));
    // Given the sizes above, 816 - 804 and 538 - 507 put kFrameWidth at 12 and kFrameHeight at 31.
    EXPECT_EQ(top->size(), QSize(804, 507));
    // The window is centred by its outer size: (1280 - 816) / 2 = 232 and (1024 - 538) / 2 = 243.
    // The left and top properties report the same point.
    EXPECT_EQ(top->pos(), QPoint(232, 243));
    EXPECT_EQ(tk_.GetInt(window_, prop::kLeft), 232);
    EXPECT_EQ(tk_.GetInt(window_, prop::kTop), 243);
}

TEST_F(ToolkitTest, WindowHasAFixedSizeACloseButtonNoMinimiseOrMaximiseAndAnIcon) {
    const QWidget* top = tk_.WidgetOf(window_);
    // Equal minimum and maximum sizes are how Qt shows a fixed size.
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    const Qt::WindowFlags flags = top->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);  // a task-bar entry, not a tool window
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(top->windowIcon().isNull());
    EXPECT_EQ(top->windowTitle(), QStringLiteral("测试窗口"));
}

TEST_F(ToolkitTest, EscClosesTheWindowFromAnyControlTheEditBoxIncluded) {
    // Each control gets a fresh window, because Esc hides the window it acts on.
    for (const char* name : {"编辑", "按钮", "超级"}) {
        SCOPED_TRACE(name);
        const ControlRef window = tk_.LoadWindow(SmallForm(), nullptr);
        QWidget* control = tk_.WidgetOf(tk_.Find(window, name));
        control->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes straight to the control, so the edit box case shows it does not swallow
        // Esc.
        QApplication::sendEvent(control, &escape);
        EXPECT_FALSE(tk_.WidgetOf(window)->isVisible());
        tk_.UnloadWindow(window);
    }
}

TEST(ToolkitWindow, MessageLoopEndsWhenTheWindowIsClosed) {
    Toolkit& tk = SharedToolkit();
    const ControlRef window = tk.LoadWindow(SmallForm(), nullptr);
    // A zero-delay timer fires only once RunMessageLoop is running, so the close happens from
    // inside the loop.
    QTimer::singleShot(0, [&] { tk.WidgetOf(window)->close(); });
    EXPECT_EQ(tk.RunMessageLoop(), 0);
    EXPECT_FALSE(tk.WidgetOf(window)->isVisible());
    // Closed before the loop starts: the loop ends at once.
    EXPECT_EQ(tk.RunMessageLoop(), 0);
    tk.UnloadWindow(window);
}

TEST(ToolkitWindow, ProgramDirectoryIsTheExecutablesDirectoryAndTheWorkingDirectory) {
    SharedToolkit();
    // Called after SharedToolkit, which must already have set the working directory.
    const std::string directory = Toolkit::ProgramDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '/');
    // /proc/self/exe links to the running binary, so its parent folder must be the program
    // directory, with no trailing slash.
    EXPECT_EQ(std::filesystem::path(directory),
              std::filesystem::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(directory));
}

TEST(ToolkitWindow, DefaultFontIsTheNamedChineseFamily) {
    SharedToolkit();
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Noto Sans CJK SC"));
    // The size is checked in pixels, not points.
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
}

}  // namespace
}  // namespace mx::tk::testing
