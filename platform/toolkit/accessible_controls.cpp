#include "toolkit/accessible_controls.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QString>

#include "toolkit/label_widget.h"
#include "toolkit/picture_box.h"
#include "toolkit/super_button.h"
#include "toolkit/top_window.h"
#include "toolkit/wrapping_buttons.h"

namespace mx::tk {

namespace {

// A name set on the widget itself wins over the caption, as it does for Qt's own widgets.
QString NameOr(const QWidget* widget, const QString& shown) {
    const QString own = widget->accessibleName();
    return own.isEmpty() ? shown : own;
}

class LabelAccessible : public QAccessibleWidget {
  public:
    explicit LabelAccessible(LabelWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return NameOr(widget(), static_cast<const LabelWidget*>(widget())->Caption());
        return QAccessibleWidget::text(kind);
    }
};

class PictureAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
  public:
    explicit PictureAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    // An empty box is a blank rectangle: nothing a reader should stop at.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Box()->PictureArea().isEmpty())
            state.invisible = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return Box()->PictureArea().size(); }
    QPoint imagePosition() const override {
        return widget()->mapToGlobal(Box()->PictureArea().topLeft());
    }

  private:
    const PictureBox* Box() const { return static_cast<const PictureBox*>(widget()); }
};

// Qt's own description of a button strips '&' from its name and toggles a check box
// without a click; these buttons draw '&' as written, and the window learns of an answer
// only through the click. The click comes after the reader's call has returned: 交卷 opens
// a modal box, and a reader waiting on the call until the box closed would hang.
class ButtonAccessible : public QAccessibleWidget {
  public:
    ButtonAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return NameOr(widget(), Button()->text());
            case QAccessible::Accelerator:
                return Button()->shortcut().toString(QKeySequence::NativeText);
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QAbstractButton* button = Button();
        state.checkable = button->isCheckable();
        state.checked = button->isChecked();
        state.pressed = button->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (Button()->isCheckable() ? toggleAction() : pressAction());
        names << QAccessibleWidget::actionNames();
        return names;
    }

    void doAction(const QString& action) override {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction()) {
            Button()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Matched on the most derived class name: a widget being destroyed has passed its own
// destructor by the time Qt could ask, and is then described as its Qt base class.
QAccessibleInterface* DescribeToolkitWidget(const QString& class_name, QObject* object) {
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto is = [&class_name](const QMetaObject& meta) {
        return class_name == QLatin1String(meta.className());
    };
    if (is(LabelWidget::staticMetaObject))
        return new LabelAccessible(static_cast<LabelWidget*>(object));
    if (is(PictureBox::staticMetaObject))
        return new PictureAccessible(static_cast<PictureBox*>(object));
    if (is(WrapCheckBox::staticMetaObject))
        return new ButtonAccessible(static_cast<QAbstractButton*>(object), QAccessible::CheckBox);
    if (is(WrapRadioButton::staticMetaObject))
        return new ButtonAccessible(static_cast<QAbstractButton*>(object),
                                    QAccessible::RadioButton);
    if (is(WrapPushButton::staticMetaObject) || is(SuperButton::staticMetaObject))
        return new ButtonAccessible(static_cast<QAbstractButton*>(object), QAccessible::PushButton);
    // The window is a plain QWidget, which Qt calls a filler; a reader looks for a frame
    // named by its caption. A window past its own destructor is no TopWindow any more.
    if (is(QWidget::staticMetaObject)) {
        if (auto* window = dynamic_cast<TopWindow*>(object))
            return new QAccessibleWidget(window, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(&DescribeToolkitWidget);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace mx::tk
