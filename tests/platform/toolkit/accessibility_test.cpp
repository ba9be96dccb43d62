// What a screen reader learns of the toolkit's controls, read through the same accessible
// interfaces Qt hands to the platform's bridge (AT-SPI on Linux).
#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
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

// A reader answers as a click does: the window hears of a checked option only through the
// click event, and a radio button's click unchecks the window's other radio buttons.
TEST_F(ToolkitTest, ReaderActionClicksLikeTheMouse) {
    int check_clicks = 0;
    tk_.SetHandler(Ref("选择"), Event::Click, [&] { ++check_clicks; });
    QAccessibleActionInterface* check = Described(Widget("选择"))->actionInterface();
    ASSERT_NE(check, nullptr);
    ASSERT_EQ(check->actionNames().value(0), QAccessibleActionInterface::toggleAction());
    check->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(check_clicks, 1);
    EXPECT_EQ(tk_.GetInt(Ref("选择"), prop::kCheckState), 1);
    EXPECT_TRUE(Described(Widget("选择"))->state().checked);

    tk_.SetInt(Ref("单选B"), prop::kCheckState, 1);
    Described(Widget("单选A"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(tk_.GetInt(Ref("单选A"), prop::kCheckState), 1);
    EXPECT_EQ(tk_.GetInt(Ref("单选B"), prop::kCheckState), 0);

    int presses = 0;
    tk_.SetHandler(Ref("超级"), Event::Click, [&] { ++presses; });
    QAccessibleActionInterface* super = Described(Widget("超级"))->actionInterface();
    ASSERT_NE(super, nullptr);
    ASSERT_EQ(super->actionNames().value(0), QAccessibleActionInterface::pressAction());
    super->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
}

TEST_F(ToolkitTest, DisabledButtonOffersAndDoesNoClick) {
    int clicks = 0;
    tk_.SetHandler(Ref("按钮"), Event::Click, [&] { ++clicks; });
    Widget("按钮")->setEnabled(false);
    QAccessibleActionInterface* button = Described(Widget("按钮"))->actionInterface();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->actionNames().contains(QAccessibleActionInterface::pressAction()));
    button->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace mx::tk::testing
