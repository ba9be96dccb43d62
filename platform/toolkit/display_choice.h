#pragma once
// Where the exam window can be shown, found out before Qt starts: when none of its platform
// plugins can show a window, Qt ends the process with an abort and advice to reinstall the
// program. The front end says in its own words what is missing instead.
#include <string>
#include <vector>

namespace mx::tk {

enum class WindowSystem { X11, Wayland };

enum class DisplayFault {
    NotSet,       // the variable that names the display is unset
    Unreachable,  // nothing answers at the display it names
    NoPlugin,     // Qt's plugin for that window system is not installed
};

struct DisplayTried {
    WindowSystem system = WindowSystem::X11;
    std::string name;  // the display as its variable names it (":0", "wayland-0")
    DisplayFault fault = DisplayFault::NotSet;
};

struct DisplayChoice {
    // The Qt platform to start with ("wayland" or "xcb"); empty for Qt's own choice, made
    // when the user named the platform or when every display the environment names works.
    std::string platform;
    std::string named;    // the platforms the user named (QT_QPA_PLATFORM, -platform), if any
    bool usable = false;  // a window can be shown
    std::vector<DisplayTried> failed;  // why each display that was tried cannot be used
};

// Reads DISPLAY, WAYLAND_DISPLAY (under XDG_RUNTIME_DIR), QT_QPA_PLATFORM and the command
// line's -platform; connects to each display named and looks for Qt's plugin for it.
// Platforms other than X11 and Wayland (offscreen, vnc, eglfs) are taken as usable.
DisplayChoice ChooseDisplay(int argc, char** argv);

}  // namespace mx::tk
