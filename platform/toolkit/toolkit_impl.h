#pragma once
// What the toolkit keeps per window and per control. Shared by the toolkit's sources only.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/fatal_error.h"
#include "toolkit/toolkit.h"

class QApplication;
class QEventLoop;

namespace mx::tk {

struct ControlEntry {
    std::int32_t id = 0;
    // The stored properties as last written; a copy starts from its template's.
    ControlSpec def;
    std::string tag;
    std::string picture;             // picture box: the image file's bytes
    std::int64_t period = 0;         // timer
    std::int32_t handler_owner = 0;  // whose handlers run: the template's for a copy
    QWidget* widget = nullptr;       // owned by the window's widget; null for the timer
    QTimer* timer = nullptr;         // owned by the window's widget
};

struct WindowEntry {
    std::int32_t id = 0;
    std::string tag;
    bool shown = true;     // property 5 of the window
    bool created = false;  // the creation event has run; the window may be shown
    bool closed = false;
    std::unique_ptr<QWidget> widget;
    std::vector<std::unique_ptr<ControlEntry>> controls;  // control id = index + 1
    std::map<std::pair<std::int32_t, Event>, std::function<void()>> handlers;
};

struct Toolkit::Impl {
    // The command line the application object was given, when the toolkit chose the
    // platform: Qt keeps referring to it, so it lives as long as the application.
    std::string platform;
    int qt_argc = 0;
    std::vector<char*> qt_argv;
    std::unique_ptr<QApplication> own_app;
    std::map<std::int32_t, std::unique_ptr<WindowEntry>> windows;
    // Handlers can nest (a tick while a click handler waits in a message box).
    std::vector<EventSourceInfo> sources;
    std::int32_t next_window_id = 1;
    bool stopped = false;  // after a fatal error no event reaches a handler
    bool in_fatal = false;
    QPointer<QEventLoop> loop;
    FatalHandler previous_fatal;
    std::function<void(const std::string&)> address_opener;  // tests; else the desktop

    // Fatal (no code) when the window is not loaded or the control does not exist.
    WindowEntry& WindowOf(ControlRef ref);
    // Null for the window itself.
    ControlEntry* ControlOf(ControlRef ref);
    void Dispatch(ControlRef ref, Event event);
    // Builds the widget or timer of `entry` under `parent` and connects its events.
    void Materialise(WindowEntry& window, ControlEntry& entry, QWidget* parent);
    void UncheckOtherRadios(WindowEntry& window, const QWidget* clicked);
    void OnWindowClosed(std::int32_t window_id);
    void SetTimerPeriod(ControlEntry& entry, std::int64_t period);
    // Reads what the user can change (place, checks, edit text) back into the definition.
    static void Snapshot(ControlEntry& entry);
};

// Property access, one function pair for the window and one for its controls.
void SetWindowProperty(WindowEntry& window, int number, const PropValue& value);
PropValue GetWindowProperty(const WindowEntry& window, int number);
void SetControlProperty(Toolkit::Impl& impl, ControlEntry& entry, int number, int sub_index,
                        const PropValue& value);
PropValue GetControlProperty(const ControlEntry& entry, int number);

// The fatal-error box's text for a code.
QString FatalErrorText(int code);

}  // namespace mx::tk
