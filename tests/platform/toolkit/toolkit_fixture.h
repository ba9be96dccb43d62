/*
 * Gives each toolkit test a freshly loaded window built from SmallForm, with one control of each
 * kind, and lets tests find its controls by name. ThrowOnFatal and FatalCodeOf turn the program's
 * fatal-error handler into a code a test can check. SetUp loads the window on the shared toolkit
 * and TearDown unloads it, so every test starts from the same state.
 */
#pragma once
// A small window with one control of each kind, loaded fresh for every test.
#include <gtest/gtest.h>

#include <string>

#include "core/fatal_error.h"
#include "shared_toolkit.h"
#include "toolkit/toolkit.h"

namespace mx::tk::testing {

inline WindowSpec SmallForm() {
    auto control = [](std::string name, ControlKind kind, int left, int top, int width, int height,
                      std::string caption) {
        ControlSpec def =
            PlacedControl(std::move(name), kind, left, top, width, height, std::move(caption));
        // Every kind takes focus except label, group box, picture box and timer.
        def.takes_focus = kind != ControlKind::Label && kind != ControlKind::GroupBox &&
                          kind != ControlKind::PictureBox && kind != ControlKind::Timer;
        return def;
    };
    WindowSpec window;
    window.name = "窗口";
    window.caption = "测试窗口";
    window.outer_width = 816;
    window.outer_height = 538;
    window.controls = {
        control("标签", ControlKind::Label, 10, 10, 100, 24, "标签文字"),
        control("按钮", ControlKind::PushButton, 10, 40, 80, 32, "按钮"),
        control("选择", ControlKind::CheckBox, 10, 80, 120, 24, "选择"),
        control("单选A", ControlKind::RadioButton, 10, 110, 120, 24, "单选A"),
        control("编辑", ControlKind::EditBox, 10, 140, 60, 24, ""),
        control("图片", ControlKind::PictureBox, 300, 10, 100, 100, ""),
        control("框", ControlKind::GroupBox, 16, 300, 700, 150, ""),
        control("单选B", ControlKind::RadioButton, 10, 10, 120, 24, "单选B"),
        control("超级", ControlKind::SuperButton, 600, 13, 28, 24, "100"),
        control("时钟", ControlKind::Timer, 0, 0, 0, 0, ""),
    };
    // These indices follow the list above: 7 and 8 are 单选B and 超级, placed inside the group box 框,
    // and 9 is the timer, hidden. Reordering the list breaks these lines.
    window.controls[7].parent = "框";
    window.controls[8].parent = "框";
    window.controls[9].visible = false;
    return window;
}

struct FatalCaught {
    int code;
};

// Turns a fatal error into an exception for the length of a test step.
class ThrowOnFatal {
  public:
    // Installs a handler that throws and keeps the handler it replaced. The destructor puts that
    // handler back, so the throwing one lasts only while the guard lives.
    ThrowOnFatal()
        : previous_(SetFatalHandler(
              [](int code, const std::string& /*message*/) { throw FatalCaught{code}; })) {}
    ~ThrowOnFatal() { SetFatalHandler(previous_); }
    // A copy would restore the old handler a second time.
    ThrowOnFatal(const ThrowOnFatal&) = delete;
    ThrowOnFatal& operator=(const ThrowOnFatal&) = delete;

  private:
    FatalHandler previous_;
};

// Returns the code carried by a fatal error in step, or -100 when step finishes without one.
// Exceptions of other types pass through unchanged.
template <typename Step>
int FatalCodeOf(Step step) {
    ThrowOnFatal guard;
    try {
        step();
    } catch (const FatalCaught& caught) {
        return caught.code;
    }
    return -100;  // no fatal error
}

class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override { window_ = tk_.LoadWindow(SmallForm(), nullptr); }
    void TearDown() override { tk_.UnloadWindow(window_); }

    ControlRef Ref(const std::string& name) const { return tk_.Find(window_, name); }
    QWidget* Widget(const std::string& name) const { return tk_.WidgetOf(Ref(name)); }

    // A reference to the one process-wide toolkit. If no test has created it yet, building the
    // fixture does.
    Toolkit& tk_ = SharedToolkit();
    ControlRef window_;
};

}  // namespace mx::tk::testing
