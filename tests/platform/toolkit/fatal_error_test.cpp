// The fatal path ends the process, so it runs in a child: this test binary again, told by
// an environment variable which error to raise. The child prints what its box shows.
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

// Its value picks the error: a number handed to RaiseFatal, or "ref" for a property write to a
// window that is not loaded.
constexpr char kChildVariable[] = "MOCKEXAM_FATAL_CHILD";

// Polls every 5 ms until the modal error box is active, prints its title, icon, text format and
// text for the parent to match, then accepts the box so the child can go on.
void PrintBoxAndClose() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        QTimer::singleShot(5, PrintBoxAndClose);
        return;
    }
    std::printf("TITLE<%s>\nICON<%d>\nFORMAT<%d>\nTEXT<%s>\n",
                box->windowTitle().toStdString().c_str(), static_cast<int>(box->icon()),
                static_cast<int>(box->textFormat()), box->text().toStdString().c_str());
    // Output is flushed at once: the parent expects no atexit handler to run, so output left in
    // the buffer might never reach it.
    std::fflush(stdout);
    box->accept();
}

// Runs only as the child.
TEST(FatalErrorChild, RaisesTheRequestedError) {
    const char* which = std::getenv(kChildVariable);
    if (which == nullptr)
        GTEST_SKIP() << "runs as the child of FatalError tests";
    Toolkit& tk = SharedToolkit();
    const ControlRef window = tk.LoadWindow(SmallForm(), nullptr);
    // Prints RELEASED only if the process ends through normal exit handling; the parent requires
    // it absent.
    std::atexit([] {
        std::printf("RELEASED\n");
        std::fflush(stdout);
    });
    int ticks_after_fatal = 0;
    // The timer handler prints TICK; with a period of 1 set just before the error, a tick during
    // the error box would show in the output.
    tk.SetHandler(tk.Find(window, "时钟"), Event::Tick, [&] {
        ++ticks_after_fatal;
        std::printf("TICK\n");
        std::fflush(stdout);
    });
    // Scheduled before the error is raised, since the error call does not return; the timer then
    // fires while the error box is up.
    QTimer::singleShot(0, PrintBoxAndClose);
    if (std::string(which) == "ref") {
        // Window number 50 past the loaded one names a window that is not loaded, so this write
        // takes the fatal path.
        tk.SetInt(ControlRef{window.window + 50, 1}, prop::kVisible, 1);
    } else {
        tk.SetInt(tk.Find(window, "时钟"), prop::kTimerPeriod, 1);
        RaiseFatal(std::atoi(which));
    }
    // Printed only if the error call returned; the parent requires it never to appear.
    std::printf("RETURNED\n");
}

struct ChildCase {
    const char* name;
    const char* which;
    const char* text;
};

void PrintTo(const ChildCase& row, std::ostream* out) {
    *out << row.name;
}

class FatalError : public ::testing::TestWithParam<ChildCase> {};

TEST_P(FatalError, ShowsTheErrorBoxAndEndsWithStatusMinusOne) {
    SharedToolkit();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the whole environment plus the variable naming this case's error.
    environment.insert(QString::fromLatin1(kChildVariable), QString::fromLatin1(GetParam().which));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FatalErrorChild.*")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const std::string output = child.readAllStandardOutput().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // An exit status of -1 arrives as 255 where only its low eight bits reach the parent.
    EXPECT_EQ(child.exitCode(), 255);
    EXPECT_NE(output.find("TITLE<错误>"), std::string::npos) << output;
    EXPECT_NE(output.find("ICON<" + std::to_string(QMessageBox::Critical) + ">"), std::string::npos)
        << output;
    EXPECT_NE(output.find("FORMAT<" + std::to_string(Qt::PlainText) + ">"), std::string::npos)
        << output;
    EXPECT_NE(output.find(std::string("TEXT<") + GetParam().text + ">"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("RELEASED"), std::string::npos) << "the release must not run";
    EXPECT_EQ(output.find("RETURNED"), std::string::npos);
    EXPECT_EQ(output.find("TICK"), std::string::npos) << "no event after a fatal error";
}

const ChildCase kChildCases[] = {
    {"index_past_end", "1", "运行时出错!\n\n错误代码：1\n\n错误信息：数组成员引用下标超出定义范围"},
    {"index_below_first", "4",
     "运行时出错!\n\n错误代码：4\n\n错误信息：数组成员引用下标必须大于等于1"},
    {"type_mismatch", "5", "运行时出错!\n\n错误代码：5\n\n错误信息：数据或数组类型不匹配"},
    {"window_not_loaded", "ref", "运行时出错!\n\n错误信息：未载入欲访问窗口组件所在的窗口"},
};

INSTANTIATE_TEST_SUITE_P(Toolkit, FatalError, ::testing::ValuesIn(kChildCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mx::tk::testing
