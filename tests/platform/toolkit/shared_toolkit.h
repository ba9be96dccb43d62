/*
 * Creates the single Toolkit this test process uses and sends left-button mouse events to a widget
 * without an event loop. SharedToolkit must run before any widget is made, because the Toolkit is
 * built from argc and argv. Press, Release and Click all aim at the centre of the widget's
 * rectangle, and Click is a press followed by a release.
 */
#pragma once
// Test support for the toolkit tests: one toolkit per test process on an
// offscreen screen of 1280 x 1024, and mouse input sent straight to a widget.
#include <unistd.h>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "toolkit/toolkit.h"

namespace mx::tk::testing {

inline Toolkit& SharedToolkit() {
    // A function-local static set by a lambda: the lambda runs once, on the first call, and every
    // later call returns the same object.
    static Toolkit* toolkit =
        [] {
            const char* platform = std::getenv("QT_QPA_PLATFORM");
            // The platform is set only when none is given or it already starts with offscreen
            // (rfind at position 0 is a prefix test). Any other platform is left alone, and an
            // offscreen value with options of its own is replaced whole.
            if (platform == nullptr || std::string(platform).rfind("offscreen", 0) == 0) {
                const std::filesystem::path config =
                    std::filesystem::path(mx::test::MakeTempDir()) / "screen.json";
                // The stream is a temporary, so the screen file is flushed and closed at the end
                // of this statement, before the platform variable names it and before the
                // application object is created.
                std::ofstream(config)
                    << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,)"
                    << R"( "screens": [{"name": "s0", "x": 0, "y": 0, "width": 1280,)"
                    << R"( "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
                const std::string value = "offscreen:configfile=" + config.string();
                ::setenv("QT_QPA_PLATFORM", value.c_str(), 1);
            }
            // These are static because the application object may keep pointers to argc and argv
            // for its whole life, and copies on the stack would dangle once the lambda returns.
            static int argc = 1;
            static char name[] = "mockexam-test";
            static char* argv[] = {name, nullptr};
            // Never destroyed: the application object lives until the process ends.
            return new Toolkit(argc, argv);
        }();
    return *toolkit;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
    // These are the buttons held after the event, as a real mouse reports them: left during a
    // press and none after a release. The button that changed is left in both cases.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    // The global position comes from mapToGlobal, so it follows where the widget sits on the
    // offscreen screen.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the widget has handled the event by the time this returns.
    QApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* widget) {
    SendMouse(widget, QEvent::MouseButtonPress, widget->rect().center());
}

inline void Release(QWidget* widget) {
    SendMouse(widget, QEvent::MouseButtonRelease, widget->rect().center());
}

inline void Click(QWidget* widget) {
    Press(widget);
    Release(widget);
}

}  // namespace mx::tk::testing
