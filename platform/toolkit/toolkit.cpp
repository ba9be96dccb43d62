/*
 * Sets up the Qt application and keeps the table of loaded windows and their controls, addressed
 * by a ControlRef of window id and control number, where control 0 is the window itself and 1
 * upward index the window's control list. LoadWindow builds a window from its spec, materialises
 * each control under its named parent, runs the creation callback with the window as event source,
 * then shows it if still wanted. Impl::WindowOf and Impl::ControlOf turn refs into entries or
 * raise a fatal error. Widget signals and timer ticks go through Impl::Dispatch, which finds the
 * handler, records the event source on a stack read by EventSource, and runs it. RunMessageLoop
 * runs until OnWindowClosed finds every window closed.
 */
#include "toolkit/toolkit.h"

#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QIcon>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/number_text.h"
#include "core/text_rules.h"
#include "toolkit/control_factory.h"
#include "toolkit/display_choice.h"
#include "toolkit/fonts.h"
#include "toolkit/super_button.h"
#include "toolkit/toolkit_impl.h"
#include "toolkit/top_window.h"
#include "toolkit/wrapping_buttons.h"

// Resources of a static library must be registered by name, outside any namespace.
static void RegisterToolkitResources() {
    Q_INIT_RESOURCE(toolkit_resources);
}

namespace mx::tk {

namespace {

// Used as the application icon and for any window whose spec names no icon.
constexpr char kDefaultIcon[] = ":/mockexam/icon.png";
// The desktop entry's name without ".desktop": the Wayland app id, by which docks and the
// compositor find the entry's icon and name for the window.
constexpr char kDesktopFileName[] = "io.github.mockexam.mockexam";
// Set as both the Button and Window palette colours in the constructor.
constexpr QColor kButtonFace(0xF0, 0xF0, 0xF0);

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Tells of the first paint event of the widget it watches, then goes.
class FirstPaintFilter : public QObject {
  public:
    // The filter is a child of the widget, so it goes with the widget even if no paint ever comes.
    FirstPaintFilter(QWidget* widget, std::function<void()> action)
        : QObject(widget), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The filter detaches and schedules its deletion before running the action, and
            // std::exchange clears the action, so it runs at most once.
            watched->removeEventFilter(this);
            deleteLater();
            if (action_)
                std::exchange(action_, nullptr)();
        }
        // Always false: the paint itself goes on as normal.
        return false;
    }

  private:
    std::function<void()> action_;
};

}  // namespace

Toolkit::Toolkit(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    // Tests may already run an application object of their own.
    if (QApplication::instance() == nullptr) {
        // An empty platform leaves Qt's own choice of display.
        impl_->platform = ChooseDisplay(argc, argv).platform;
        if (impl_->platform.empty()) {
            impl_->own_app = std::make_unique<QApplication>(argc, argv);
        } else {
            // A platform that works, so that Qt does not try one that cannot and abort.
            static char platform_option[] = "-platform";
            impl_->qt_argv.assign(argv, argv + argc);
            // The option goes right after the program name: {"prog", "x"} becomes {"prog",
            // "-platform", name, "x"} with a count of 4.
            impl_->qt_argv.insert(impl_->qt_argv.begin() + (argc > 0 ? 1 : 0),
                                  {platform_option, impl_->platform.data()});
            impl_->qt_argc = static_cast<int>(impl_->qt_argv.size());
            // The terminating null is appended after the count is taken, so it is not counted as
            // an argument.
            impl_->qt_argv.push_back(nullptr);
            impl_->own_app = std::make_unique<QApplication>(impl_->qt_argc, impl_->qt_argv.data());
        }
    }
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // The X11 class (WM_CLASS), which the desktop entry's StartupWMClass names, whatever
    // name the executable was started by.
    QCoreApplication::setApplicationName(QStringLiteral("mockexam"));
    KeepFontsOwnGlyphForms();
    RegisterToolkitResources();
    // Only the program's window ends the program; a closing message box never does.
    QApplication::setQuitOnLastWindowClosed(false);
    // The default FontSpec becomes the font of every widget that sets none.
    QApplication::setFont(MakeFont(FontSpec{}));
    // One button face everywhere: the window, the style's controls and the sheet buttons,
    // whose looks name this colour.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, kButtonFace);
    palette.setColor(QPalette::Window, kButtonFace);
    QApplication::setPalette(palette);
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(kDefaultIcon)));

    const std::string directory = ProgramDirectory();
    // The working directory becomes the executable's directory, so relative file names resolve
    // beside the program.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
        // The program still runs; files beside it are then simply not found.
    }
    // The previous handler is kept so that the destructor can put it back.
    impl_->previous_fatal =
        SetFatalHandler([this](int code, const std::string& /*message*/) { FatalError(code); });
}

Toolkit::~Toolkit() {
    SetFatalHandler(std::move(impl_->previous_fatal));
    // Widgets go before the application object that owns their resources.
    impl_->windows.clear();
}

std::string Toolkit::ProgramDirectory() {
    std::error_code error;
    // Read from the Linux /proc link; on any error the current directory "." is used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return ".";
    std::string directory = exe.parent_path().string();
    // Trailing slashes are removed but a lone "/" is kept.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

ControlRef Toolkit::LoadWindow(const WindowSpec& def, std::function<void()> on_created) {
    auto window = std::make_unique<WindowEntry>();
    // Ids only grow, so a closure holding the id of an unloaded window finds nothing rather than a
    // newer window.
    window->id = impl_->next_window_id++;
    const std::int32_t window_id = window->id;
    Impl* impl = impl_.get();
    window->widget =
        std::make_unique<TopWindow>([impl, window_id] { impl->OnWindowClosed(window_id); });
    QWidget* top = window->widget.get();
    top->setWindowTitle(Qs(def.caption));
    top->setWindowIcon(QIcon(Qs(def.icon_resource.empty() ? kDefaultIcon : def.icon_resource)));
    // The spec gives outer sizes; the fixed client size leaves out the frame.
    top->setFixedSize(def.outer_width - kFrameWidth, def.outer_height - kFrameHeight);

    // Centred by the outer size with integer division; with no window manager (Xvfb,
    // offscreen) the client area lands on this point, under one it is the frame's corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // For a 1920-pixel-wide screen and a 640-pixel outer width, the left edge is 640.
        top->move(area.left() + (area.width() - def.outer_width) / 2,
                  area.top() + (area.height() - def.outer_height) / 2);
    }

    WindowEntry& entry = *window;
    // The window enters the table before its controls are built and before on_created, so handlers
    // run then can already find it.
    impl_->windows.emplace(window_id, std::move(window));
    std::map<std::string, QWidget*> parents;
    for (const ControlSpec& control_spec : def.controls) {
        auto control = std::make_unique<ControlEntry>();
        // A control's id is its 1-based position in the list, which ControlOf relies on to index
        // it.
        control->id = static_cast<std::int32_t>(entry.controls.size()) + 1;
        control->handler_owner = control->id;
        control->def = control_spec;
        const auto parent = parents.find(control_spec.parent);
        // A parent is found by name only among controls built earlier; an unknown or later name,
        // and a timer, which has no widget, leave the top window as parent.
        QWidget* parent_widget = parent != parents.end() ? parent->second : top;
        impl_->Materialise(entry, *control, parent_widget);
        if (control->widget != nullptr)
            parents[control_spec.name] = control->widget;
        entry.controls.push_back(std::move(control));
    }

    const ControlRef ref{window_id, 0};
    if (on_created && !impl_->stopped) {
        // While the creation callback runs, EventSource reports the window.
        impl_->sources.push_back({ref, ControlKind::Window});
        on_created();
        impl_->sources.pop_back();
    }
    // Looked up again because the callback may have unloaded the window.
    const auto loaded = impl_->windows.find(window_id);
    if (loaded != impl_->windows.end()) {
        loaded->second->created = true;
        if (loaded->second->shown && !loaded->second->closed)
            loaded->second->widget->show();
    }
    return ref;
}

void Toolkit::UnloadWindow(ControlRef window) {
    WindowEntry& entry = impl_->WindowOf(window);
    // Marked closed and hidden before the erase destroys the entry with its widget.
    entry.closed = true;
    entry.widget->hide();
    impl_->windows.erase(entry.id);
}

ControlRef Toolkit::Find(ControlRef window, const std::string& name) const {
    WindowEntry& entry = impl_->WindowOf(window);
    for (const auto& control : entry.controls) {
        // Copies have empty names, so only controls from the spec are found; a missing name is a
        // fatal error.
        if (control->def.name == name)
            return {entry.id, control->id};
    }
    RaiseFatal(kWindowNotLoaded);
}

void Toolkit::SetHandler(ControlRef control, Event event, std::function<void()> handler) {
    WindowEntry& window = impl_->WindowOf(control);
    // Called only for its check: a control number out of range raises a fatal error before any
    // handler is stored.
    impl_->ControlOf(control);
    // Handlers are keyed by control number and event; a second call for the same pair replaces the
    // first.
    window.handlers[{control.control, event}] = std::move(handler);
}

void Toolkit::SetProperty(ControlRef ref, int number, int sub_index, const PropValue& value) {
    WindowEntry& window = impl_->WindowOf(ref);
    ControlEntry* control = impl_->ControlOf(ref);
    if (control == nullptr) {
        // A sub-index is never valid on a window.
        if (sub_index != prop::kNoSubIndex)
            RaiseFatal(kTypeMismatch);
        SetWindowProperty(window, number, value);
        return;
    }
    SetControlProperty(*impl_, *control, number, sub_index, value);
}

PropValue Toolkit::GetProperty(ControlRef ref, int number) const {
    const WindowEntry& window = impl_->WindowOf(ref);
    const ControlEntry* control = impl_->ControlOf(ref);
    if (control == nullptr)
        return GetWindowProperty(window, number);
    return GetControlProperty(*control, number);
}

std::int64_t Toolkit::GetInt(ControlRef ref, int number) const {
    const PropValue value = GetProperty(ref, number);
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    // Text properties are converted through TextInteger, as in AsInt.
    return TextInteger(std::get<std::string>(value));
}

std::string Toolkit::GetText(ControlRef ref, int number) const {
    const PropValue value = GetProperty(ref, number);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return NumberText(std::get<std::int64_t>(value));
}

ControlRef Toolkit::CopyControl(ControlRef template_ref) {
    WindowEntry& window = impl_->WindowOf(template_ref);
    ControlEntry* source = impl_->ControlOf(template_ref);
    if (source == nullptr)
        RaiseFatal(kTypeMismatch);
    // The template's live geometry, visibility, check state and edit text are written into its
    // spec first, so the copy starts from what the template shows now.
    Impl::Snapshot(*source);

    auto copy = std::make_unique<ControlEntry>();
    copy->id = static_cast<std::int32_t>(window.controls.size()) + 1;
    copy->def = source->def;
    copy->def.name.clear();  // copies are reached through their refs, never by name
    // The copy starts hidden.
    copy->def.visible = false;
    copy->tag = source->tag;
    copy->picture = source->picture;
    // Sharing the template's handler owner lets Dispatch fall back to the template's handlers for
    // events on the copy.
    copy->handler_owner = source->handler_owner;

    QWidget* parent =
        source->widget != nullptr ? source->widget->parentWidget() : window.widget.get();
    impl_->Materialise(window, *copy, parent);
    if (source->timer != nullptr)
        impl_->SetTimerPeriod(*copy, source->period);
    if (copy->widget != nullptr && copy->widget->focusPolicy() != Qt::NoFocus) {
        // Right after the template: copies of one template are visited newest first.
        QWidget::setTabOrder(source->widget, copy->widget);
    }
    const ControlRef ref{window.id, copy->id};
    window.controls.push_back(std::move(copy));
    return ref;
}

EventSourceInfo Toolkit::EventSource() const {
    // Outside any handler the default EventSourceInfo is returned.
    if (impl_->sources.empty())
        return {};
    return impl_->sources.back();
}

int Toolkit::RunMessageLoop() {
    bool any_open = false;
    for (const auto& [id, window] : impl_->windows)
        any_open = any_open || !window->closed;
    // With every window already closed, no loop is run and 0 is returned at once.
    if (!any_open)
        return 0;
    QEventLoop loop;
    // Stored so that OnWindowClosed can quit this loop.
    impl_->loop = &loop;
    loop.exec();
    return 0;
}

void Toolkit::OnFirstPaint(ControlRef control, std::function<void()> action) {
    // Not leaked: the filter is owned by the widget and deletes itself at the first paint.
    new FirstPaintFilter(WidgetOf(control), std::move(action));
}

QWidget* Toolkit::WidgetOf(ControlRef ref) const {
    WindowEntry& window = impl_->WindowOf(ref);
    const ControlEntry* control = impl_->ControlOf(ref);
    return control == nullptr ? window.widget.get() : control->widget;
}

WindowEntry& Toolkit::Impl::WindowOf(ControlRef ref) {
    const auto found = windows.find(ref.window);
    // An unknown window id is a fatal error.
    if (found == windows.end())
        RaiseFatal(kWindowNotLoaded);
    return *found->second;
}

ControlEntry* Toolkit::Impl::ControlOf(ControlRef ref) {
    WindowEntry& window = WindowOf(ref);
    if (ref.control == 0)
        return nullptr;
    // Valid numbers are 1 to the list size: with three controls, 3 gives index 2, while 4 or -1 is
    // a fatal error.
    if (ref.control < 0 || static_cast<std::size_t>(ref.control) > window.controls.size()) {
        RaiseFatal(kWindowNotLoaded);
    }
    return window.controls[static_cast<std::size_t>(ref.control) - 1].get();
}

void Toolkit::Impl::Dispatch(ControlRef ref, Event event) {
    // Unlike WindowOf, an unknown window or a stopped toolkit is ignored silently here.
    if (stopped)
        return;
    const auto found = windows.find(ref.window);
    if (found == windows.end())
        return;
    WindowEntry& window = *found->second;
    const ControlEntry* control = ControlOf(ref);
    std::function<void()> handler;
    auto own = window.handlers.find({ref.control, event});
    if (own == window.handlers.end() && control != nullptr) {
        // With no handler of its own, a copy uses the handlers of the control it was copied from.
        own = window.handlers.find({control->handler_owner, event});
    }
    if (own == window.handlers.end() || !own->second)
        return;
    // A copy: the handler may replace itself or unload the window while it runs.
    handler = own->second;
    // The source is pushed for the handler's duration and popped after it, so nested dispatches
    // report the innermost source.
    sources.push_back({ref, control != nullptr ? control->def.kind : ControlKind::Window});
    handler();
    sources.pop_back();
}

void Toolkit::Impl::Materialise(WindowEntry& window, ControlEntry& entry, QWidget* parent) {
    const ControlRef ref{window.id, entry.id};
    if (entry.def.kind == ControlKind::Timer) {
        // The timer is a child of the window widget and so goes with it; it has no widget of its
        // own.
        entry.timer = new QTimer(window.widget.get());
        entry.timer->setTimerType(Qt::CoarseTimer);
        QObject::connect(entry.timer, &QTimer::timeout,
                         [this, ref] { Dispatch(ref, Event::Tick); });
        return;
    }
    entry.widget = CreateControlWidget(entry.def, parent);
    if (auto* radio = dynamic_cast<WrapRadioButton*>(entry.widget)) {
        const std::int32_t window_id = window.id;
        // The callback captures the window id, not the entry, so it does nothing once the window
        // is gone.
        radio->SetOnClickChecked([this, window_id](WrapRadioButton* clicked) {
            const auto found = windows.find(window_id);
            if (found != windows.end())
                UncheckOtherRadios(*found->second, clicked);
        });
    }
    // Every QAbstractButton, check boxes, radio buttons and super buttons included, reports
    // clicks; a line edit reports text changes, including those made by SetProperty.
    if (auto* button = dynamic_cast<QAbstractButton*>(entry.widget)) {
        QObject::connect(button, &QAbstractButton::clicked,
                         [this, ref] { Dispatch(ref, Event::Click); });
    } else if (auto* edit = dynamic_cast<QLineEdit*>(entry.widget)) {
        QObject::connect(edit, &QLineEdit::textChanged,
                         [this, ref] { Dispatch(ref, Event::TextChanged); });
    }
}

void Toolkit::Impl::UncheckOtherRadios(WindowEntry& window, const QWidget* clicked) {
    for (const auto& control : window.controls) {
        // Radio buttons are grouped by window, not by parent: every other visible, enabled radio
        // in the window is unchecked.
        if (control->def.kind != ControlKind::RadioButton || control->widget == clicked)
            continue;
        auto* radio = static_cast<QAbstractButton*>(control->widget);
        if (!radio->isHidden() && radio->isEnabled())
            radio->setChecked(false);
    }
}

void Toolkit::Impl::OnWindowClosed(std::int32_t window_id) {
    const auto found = windows.find(window_id);
    if (found != windows.end())
        found->second->closed = true;
    for (const auto& [id, window] : windows) {
        if (!window->closed)
            return;
    }
    // The loop quits only once every window in the table is closed.
    if (loop)
        loop->quit();
}

void Toolkit::Impl::SetTimerPeriod(ControlEntry& entry, std::int64_t period) {
    // Setting the current period again does nothing: with a period of 500 set, 500 leaves the
    // timer's count running, while 400 restarts it.
    if (period == entry.period)
        return;
    entry.period = period;
    if (period <= 0) {
        entry.timer->stop();
        return;
    }
    // Periods above the int range are clamped to the largest int interval.
    const int interval = period > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(period);
    entry.timer->start(interval);  // start() restarts a running timer from now
}

// Copies the widget's live state into the spec so that a spec copy reproduces it; an edit box's
// text is kept as its caption.
void Toolkit::Impl::Snapshot(ControlEntry& entry) {
    QWidget* widget = entry.widget;
    if (widget == nullptr)
        return;
    entry.def.left = widget->x();
    entry.def.top = widget->y();
    entry.def.width = widget->width();
    entry.def.height = widget->height();
    entry.def.visible = !widget->isHidden();
    if (const auto* button = dynamic_cast<const QAbstractButton*>(widget)) {
        entry.def.checked = button->isChecked();
    }
    if (const auto* edit = dynamic_cast<const QLineEdit*>(widget)) {
        entry.def.caption = edit->text().toStdString();
    }
}

}  // namespace mx::tk
