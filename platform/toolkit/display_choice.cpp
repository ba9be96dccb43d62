/*
 * Decides, before Qt starts, whether any window system can show the window and which Qt platform
 * to request. ChooseDisplay first takes the platform list the user named, and ChooseNamed walks
 * its entries until one passes. With nothing named, it tests both Wayland and X11. Try checks
 * three things in turn: the display variable is set, something answers there, and Qt's plugin file
 * exists; it reports the first that fails. Failures are collected so the caller can explain each
 * one.
 */
#include "toolkit/display_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "toolkit/toolkit.h"

namespace mx::tk {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, and every caller treats empty as no value.
    return value != nullptr ? value : "";
}

// Looks where Qt looks for platform plugins: QT_PLUGIN_PATH, QT_QPA_PLATFORM_PLUGIN_PATH,
// Qt's own plugin folder and the program's folder.
bool HasPlatformPlugin(const std::string& file) {
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    const std::string plugin_path = Variable("QT_PLUGIN_PATH");
    // Splits on ':' and skips empty entries, so "/a::/b" yields /a/platforms and /b/platforms. The
    // bound at <= size lets the last entry, which has no ':' after it, be read, and the loop ends
    // once at passes the size.
    for (std::size_t at = 0; at <= plugin_path.size();) {
        const std::size_t end = std::min(plugin_path.find(':', at), plugin_path.size());
        if (end > at)
            folders.push_back(fs::path(plugin_path.substr(at, end - at)) / "platforms");
        at = end + 1;
    }
    if (const std::string direct = Variable("QT_QPA_PLATFORM_PLUGIN_PATH"); !direct.empty())
        folders.emplace_back(direct);
    folders.push_back(fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
                      "platforms");
    folders.push_back(fs::path(Toolkit::ProgramDirectory()) / "platforms");
    // The error_code overload of exists does not throw; a folder that cannot be checked counts as
    // lacking the file.
    std::error_code error;
    for (const fs::path& folder : folders) {
        if (fs::exists(folder / file, error))
            return true;
    }
    return false;
}

// A full X connection, authorisation included, as Qt's would be.
bool XAnswers(const std::string& display) {
    // xcb_connect returns a connection object even on failure, so the result is tested with
    // xcb_connection_has_error and always disconnected.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The compositor's socket: WAYLAND_DISPLAY is a path, or a name in XDG_RUNTIME_DIR.
bool WaylandAnswers(const std::string& display) {
    std::string path = display;
    if (!display.starts_with('/')) {
        const std::string runtime = Variable("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        // For example, "wayland-0" with XDG_RUNTIME_DIR "/run/user/1000" gives
        // "/run/user/1000/wayland-0".
        path = runtime + "/" + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below includes the terminating null, so the path must be at least one byte shorter
    // than sun_path.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // Connecting succeeds only if a process listens on the socket; the test connection is closed
    // at once.
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

// Why the display of `system` cannot show the window through Qt's plugin `plugin_file`;
// nothing when it can.
std::optional<DisplayTried> Try(WindowSystem system, const std::string& plugin_file) {
    const bool x11 = system == WindowSystem::X11;
    // The fault starts as NotSet and is overwritten by the first later check that fails, so only
    // that check is reported.
    DisplayTried tried{system, Variable(x11 ? "DISPLAY" : "WAYLAND_DISPLAY"), DisplayFault::NotSet};
    if (tried.name.empty())
        return tried;
    if (!(x11 ? XAnswers(tried.name) : WaylandAnswers(tried.name))) {
        tried.fault = DisplayFault::Unreachable;
        return tried;
    }
    if (!HasPlatformPlugin(plugin_file)) {
        tried.fault = DisplayFault::NoPlugin;
        return tried;
    }
    return std::nullopt;
}

constexpr char kXcbPlugin[] = "libqxcb.so";
constexpr char kWaylandPlugin[] = "libqwayland-generic.so";

// The platforms the user named, as Qt reads them: the command line's -platform before
// QT_QPA_PLATFORM, a list separated by ';', each maybe followed by ":options".
std::string NamedPlatforms(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The first -platform with a value wins. A trailing -platform without a value is ignored,
        // and the environment is read instead.
        if ((arg == "-platform" || arg == "--platform") && i + 1 < argc)
            return argv[i + 1];
    }
    return Variable("QT_QPA_PLATFORM");
}

DisplayChoice ChooseNamed(const std::string& platforms) {
    DisplayChoice choice;
    choice.named = platforms;
    // Stops at the first usable entry. For example, "wayland;xcb" with no compositor records the
    // Wayland failure, then tries X11.
    for (std::size_t at = 0; at <= platforms.size() && !choice.usable;) {
        const std::size_t end = std::min(platforms.find(';', at), platforms.size());
        const std::string entry = platforms.substr(at, end - at);
        at = end + 1;
        // Options after ':' are dropped, so "xcb:foo" is tested as "xcb".
        const std::string name = entry.substr(0, entry.find(':'));
        std::optional<DisplayTried> failed;
        if (name == "xcb") {
            failed = Try(WindowSystem::X11, kXcbPlugin);
        } else if (name == "wayland") {
            failed = Try(WindowSystem::Wayland, kWaylandPlugin);
        } else if (name.starts_with("wayland-")) {
            // Other Wayland variants map to their own plugin file, e.g. "wayland-egl" to
            // libqwayland-egl.so.
            failed = Try(WindowSystem::Wayland, "libq" + name + ".so");
        } else if (name.empty()) {
            // Empty entries, as from a trailing ';', are skipped without counting as usable.
            continue;
        }
        // A name not matched above leaves failed empty and so counts as usable.
        if (failed)
            choice.failed.push_back(*failed);
        else
            choice.usable = true;
    }
    return choice;
}

}  // namespace

DisplayChoice ChooseDisplay(int argc, char** argv) {
    if (const std::string named = NamedPlatforms(argc, argv); !named.empty())
        return ChooseNamed(named);
    DisplayChoice choice;
    const std::optional<DisplayTried> wayland = Try(WindowSystem::Wayland, kWaylandPlugin);
    // Both are tested even when the first works, so failed also records why the other cannot be
    // used.
    const std::optional<DisplayTried> x11 = Try(WindowSystem::X11, kXcbPlugin);
    choice.usable = !wayland || !x11;
    // With both usable Qt chooses, as it would for any Qt program in that session.
    if (!wayland && x11) {
        choice.platform = "wayland";
    } else if (wayland && !x11) {
        choice.platform = "xcb";
    }
    // Failures are listed with Wayland first, then X11.
    for (const std::optional<DisplayTried>& failed : {wayland, x11}) {
        if (failed)
            choice.failed.push_back(*failed);
    }
    return choice;
}

}  // namespace mx::tk
