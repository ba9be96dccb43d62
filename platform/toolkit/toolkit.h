#pragma once
// The window toolkit: one window built from a WindowSpec, numbered properties,
// run-time copies of controls, events, two dialogs and the fatal-error box.
// Built over Qt Widgets; no Qt header is included here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "toolkit/control_ref.h"
#include "toolkit/form_def.h"

class QWidget;

namespace mx::tk {

using PropValue = std::variant<std::int64_t, std::string>;

struct EventSourceInfo {
    ControlRef ref;
    ControlKind kind = ControlKind::Window;
};

// The window frame the toolkit assumes when it turns outer sizes into client sizes.
// The controls need 804 x 507 of client area inside the 816 x 538 window. Properties 2 and
// 3 of the window read and write the outer size (client + frame); the Qt widget itself is
// the client area. The window is moved so that its outer corner is at the centred point;
// with no window manager (Xvfb, offscreen) there is no frame and the client area's corner
// is at that point, so tests read it from WidgetOf(window)->pos().
constexpr int kFrameSide = 6;  // left, right and bottom edge
constexpr int kFrameTop = 25;  // title bar and top edge together
constexpr int kFrameWidth = 2 * kFrameSide;
constexpr int kFrameHeight = kFrameTop + kFrameSide;

class Toolkit {
  public:
    // Starts the toolkit (one per process) and makes the program's directory the
    // working directory. Installs the fatal-error action for mx::RaiseFatal.
    Toolkit(int& argc, char** argv);
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // The directory of the executable, without a trailing "/".
    static std::string ProgramDirectory();

    // Builds the window and its controls, centred on the screen with integer division,
    // runs `on_created` (the creation event), then shows the window.
    ControlRef LoadWindow(const WindowSpec& def, std::function<void()> on_created);
    // Closes and destroys a loaded window (tests build a fresh window per case).
    void UnloadWindow(ControlRef window);
    // The control of that name in a loaded window; fatal if none.
    ControlRef Find(ControlRef window, const std::string& name) const;

    void SetHandler(ControlRef control, Event event, std::function<void()> handler);

    // A ref of no loaded window, or of no control in a loaded one, is fatal error
    // kWindowNotLoaded (the handle is dead either way). A number that the control's kind
    // does not have, or a sub-index other than the super button's bold field, is fatal
    // error kTypeMismatch. Text properties given a number take its decimal digits; number
    // properties given a text take its leading integer. Writing an edit box's text raises
    // its text-changed event when the text changes, as a user edit does; writing a check
    // state raises nothing. Property 23 of a super button swaps only its normal pair for
    // the palette's button colours; the hover and focus pairs stay.
    void SetProperty(ControlRef ref, int number, int sub_index, const PropValue& value);
    PropValue GetProperty(ControlRef ref, int number) const;
    // Shorthands for the common cases.
    void SetInt(ControlRef ref, int number, std::int64_t value) {
        SetProperty(ref, number, prop::kNoSubIndex, value);
    }
    void SetText(ControlRef ref, int number, const std::string& text) {
        SetProperty(ref, number, prop::kNoSubIndex, text);
    }
    std::int64_t GetInt(ControlRef ref, int number) const;
    std::string GetText(ControlRef ref, int number) const;

    // A hidden copy with the template's kind, stored properties, place and parent;
    // its events run the template's handlers; it enters the Tab order right after
    // the template.
    ControlRef CopyControl(ControlRef template_ref);

    // In a handler: the control that raised the event (the copy, not its template).
    EventSourceInfo EventSource() const;

    // Caption "信息：", OK only, no icon, modal; timers keep ticking meanwhile.
    void ShowMessage(const std::string& text);
    // An ownerless OK-only box with the default title (the database's error box).
    void ShowSystemMessage(const std::string& text);
    // Hands a web address (http or https with a host, core/web_address.h) to the desktop's
    // default handler; any other address opens nothing. Failures are ignored.
    void OpenWebAddress(const std::string& address);
    // Tests: receives, instead of the desktop, each address OpenWebAddress would hand over,
    // so that a test opens nothing even where the check it tests fails.
    void SetAddressOpener(std::function<void(const std::string&)> opener);
    // The "错误" box, then exit status -1 without running the release. The box has the
    // critical icon and the text "运行时出错!\n\n错误代码：<code>\n\n错误信息：<message>";
    // kWindowNotLoaded has no number of its own, so its text leaves out the code line:
    // "运行时出错!\n\n错误信息：未载入欲访问窗口组件所在的窗口". Timers stop and no event
    // reaches a handler from the moment it is called.
    [[noreturn]] void FatalError(int code);

    // Runs the message loop until the window is closed; returns 0.
    int RunMessageLoop();

    // Runs `action` once, when the control is about to be painted for the first time
    // (the start-up benchmark watches the question label so).
    void OnFirstPaint(ControlRef control, std::function<void()> action);

    // Tests: the Qt widget behind a control (a QTimer's owner for timers is not a widget).
    QWidget* WidgetOf(ControlRef ref) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace mx::tk
