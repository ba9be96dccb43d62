// What a screen reader learns of the toolkit's controls, read through the same accessible
// interfaces Qt hands to the platform's bridge (AT-SPI on Linux).
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "picture_samples_test.h"
#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

QAccessibleInterface* Described(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(iface, nullptr);
    return iface;
}

QString NameOf(QWidget* widget) {
    return Described(widget)->text(QAccessible::Name);
}

struct RoleCase {
    std::string row;
    std::string control;
    QAccessible::Role role;
    QString name;
};

class ControlRoleTest : public ToolkitTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(ControlRoleTest, HasTheRoleAndTheShownCaptionAsName) {
    QWidget* widget = Widget(GetParam().control);
    EXPECT_EQ(Described(widget)->role(), GetParam().role);
    EXPECT_EQ(NameOf(widget), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlRoleTest,
    ::testing::Values(RoleCase{"label", "标签", QAccessible::StaticText, "标签文字"},
                      RoleCase{"push_button", "按钮", QAccessible::PushButton, "按钮"},
                      RoleCase{"check_box", "选择", QAccessible::CheckBox, "选择"},
                      RoleCase{"radio_button", "单选A", QAccessible::RadioButton, "单选A"},
                      RoleCase{"super_button", "超级", QAccessible::PushButton, "100"},
                      RoleCase{"picture_box", "图片", QAccessible::Graphic, ""}),
    [](const auto& row) { return row.param.row; });

struct CaptionCase {
    std::string row;
    std::string control;
    int property;
};

class CaptionNameTest : public ToolkitTest, public ::testing::WithParamInterface<CaptionCase> {};

// Every caption is drawn as written, '&' included (an option may read "R&D"), so the name
// keeps it too; Qt's default would read "RD".
TEST_P(CaptionNameTest, NameFollowsTheCaptionWithAmpersandsAsShown) {
    const ControlRef ref = Ref(GetParam().control);
    QWidget* widget = Widget(GetParam().control);
    EXPECT_FALSE(NameOf(widget).isEmpty());  // asked before the change: a cached interface
    for (const char* caption : {"R&D 研发&&销售", "第 2 题：甲&乙", ""}) {
        tk_.SetText(ref, GetParam().property, caption);
        EXPECT_EQ(NameOf(widget), QString::fromUtf8(caption)) << caption;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CaptionNameTest,
    ::testing::Values(CaptionCase{"label", "标签", prop::kLabelCaption},
                      CaptionCase{"push_button", "按钮", prop::kButtonCaption},
                      CaptionCase{"check_box", "选择", prop::kCheckCaption},
                      CaptionCase{"radio_button", "单选A", prop::kCheckCaption},
                      CaptionCase{"super_button", "超级", prop::kSuperCaption}),
    [](const auto& row) { return row.param.row; });

// The change events reach a reader only through the platform's bridge, which the offscreen
// platform lacks: tests/app/accessibility_test.sh hears them over AT-SPI.
TEST_F(ToolkitTest, LabelOwnAccessibleNameWinsOverTheCaption) {
    QWidget* label = Widget("标签");
    label->setAccessibleName(QStringLiteral("剩余时间"));
    tk_.SetText(Ref("标签"), prop::kLabelCaption, "10:00");
    EXPECT_EQ(NameOf(label), QStringLiteral("剩余时间"));
    label->setAccessibleName(QString());
    EXPECT_EQ(NameOf(label), QStringLiteral("10:00"));
}

// An empty picture box is passed over; a shown picture is a graphic of the size drawn.
TEST_F(ToolkitTest, PictureBoxIsShownToAReaderOnlyWithAPicture) {
    QWidget* box = Widget("图片");
    QAccessibleInterface* iface = Described(box);
    EXPECT_TRUE(iface->state().invisible);
    EXPECT_TRUE(box->isVisible());
    auto* image =
        static_cast<QAccessibleImageInterface*>(iface->interface_cast(QAccessible::ImageInterface));
    ASSERT_NE(image, nullptr);

    const std::string bmp = test::QtBytes(test::SolidImage(200, 50, Qt::red), "BMP").toStdString();
    tk_.SetText(Ref("图片"), prop::kPicture, bmp);
    EXPECT_FALSE(iface->state().invisible);
    EXPECT_EQ(image->imageSize(), QSize(100, 25));  // shrunk into the 100 x 100 box
    EXPECT_EQ(image->imagePosition(), box->mapToGlobal(QPoint(0, 37)));

    tk_.SetText(Ref("图片"), prop::kPicture, bmp);  // another picture: still shown
    EXPECT_FALSE(iface->state().invisible);
    tk_.SetText(Ref("图片"), prop::kPicture, "");
    EXPECT_TRUE(iface->state().invisible);
    EXPECT_EQ(image->imageSize(), QSize(0, 0));
}

TEST_F(ToolkitTest, PictureThatDoesNotDecodeLeavesTheBoxPassedOver) {
    tk_.SetText(Ref("图片"), prop::kPicture, "not a picture");
    EXPECT_TRUE(Described(Widget("图片"))->state().invisible);
}

// Runs the event loop until `done` holds or `ms` have passed.
template <typename Done>
bool WaitFor(Done done, int ms = 2000) {
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct ActionCase {
    std::string row;
    std::string control;
    QString action;        // the first action offered
    std::int64_t checked;  // the check state after the action; -1: not checkable
};

class ReaderActionTest : public ToolkitTest, public ::testing::WithParamInterface<ActionCase> {};

// A reader answers as a click does: the window hears of a checked option only through the
// click event. The click comes once the reader's call has returned, as 交卷 opens a modal
// box that would hold the call until it closed.
TEST_P(ReaderActionTest, ClicksAfterTheCallReturns) {
    const ControlRef ref = Ref(GetParam().control);
    int clicks = 0;
    tk_.SetHandler(ref, Event::Click, [&] { ++clicks; });
    QAccessibleActionInterface* actions = Described(tk_.WidgetOf(ref))->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->actionNames().value(0), GetParam().action);

    actions->doAction(GetParam().action);
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(WaitFor([&] { return clicks == 1; }));
    if (GetParam().checked >= 0) {
        EXPECT_EQ(tk_.GetInt(ref, prop::kCheckState), GetParam().checked);
        EXPECT_TRUE(Described(tk_.WidgetOf(ref))->state().checked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ReaderActionTest,
    ::testing::Values(
        ActionCase{"check_box", "选择", QAccessibleActionInterface::toggleAction(), 1},
        ActionCase{"radio_button", "单选A", QAccessibleActionInterface::toggleAction(), 1},
        ActionCase{"push_button", "按钮", QAccessibleActionInterface::pressAction(), -1},
        ActionCase{"super_button", "超级", QAccessibleActionInterface::pressAction(), -1}),
    [](const auto& row) { return row.param.row; });

TEST_F(ToolkitTest, ReaderCheckingARadioUnchecksTheOthersAsAClickDoes) {
    tk_.SetInt(Ref("单选B"), prop::kCheckState, 1);
    QAccessibleActionInterface* radio = Described(Widget("单选A"))->actionInterface();
    ASSERT_NE(radio, nullptr);
    radio->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(WaitFor([&] { return tk_.GetInt(Ref("单选A"), prop::kCheckState) == 1; }));
    EXPECT_EQ(tk_.GetInt(Ref("单选B"), prop::kCheckState), 0);
}

TEST_F(ToolkitTest, DisabledButtonOffersAndDoesNoClick) {
    int clicks = 0;
    tk_.SetHandler(Ref("按钮"), Event::Click, [&] { ++clicks; });
    Widget("按钮")->setEnabled(false);
    QAccessibleActionInterface* button = Described(Widget("按钮"))->actionInterface();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->actionNames().contains(QAccessibleActionInterface::pressAction()));
    button->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(WaitFor([&] { return clicks > 0; }, 500));  // a click comes within 100 ms
}

}  // namespace
}  // namespace mx::tk::testing
