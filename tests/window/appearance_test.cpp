// How the exam window's controls draw themselves, checked on grabbed pixels: the sheet
// button looks, the focus and held-down states, label colours, wrapping and fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdlib>
#include <optional>

#include "exam_harness.h"
#include "toolkit/fonts.h"
#include "toolkit/toolkit.h"
#include "window/form.h"

namespace mx {
namespace {

using tk::ControlRef;
namespace prop = tk::prop;

// Grabs as RGB32 so every pixel read is an opaque 8-bit colour that compares exactly with the
// QColors below.
QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference over the three channels: (255,0,0) against (200,10,0) gives 55.
int Distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// The pixels of `area` that differ clearly from the background: the caption's ink.
struct Ink {
    int count = 0;
    QRect box;
    QColor strongest;  // the ink pixel farthest from the background
};

// Clips area to the image first so pixelColor is never asked for a point outside it; a pixel
// counts as ink when its Distance from the background is 60 or more, and box grows to cover each
// one. An area with no ink leaves count 0, an empty box and an invalid strongest.
Ink InkOf(const QImage& image, QRect area, QColor background) {
    Ink ink;
    int farthest = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = Distance(pixel, background);
            if (distance < 60)
                continue;
            ++ink.count;
            ink.box |= QRect(x, y, 1, 1);
            if (distance > farthest) {
                farthest = distance;
                ink.strongest = pixel;
            }
        }
    }
    return ink;
}

// A palette colour at the 8 bits per channel that a grabbed image holds.
QColor Role(const QWidget* widget, QPalette::ColorRole role) {
    // rgb() drops alpha and any precision beyond 8 bits, so the result equals a grabbed pixel of
    // that role.
    return QColor(widget->palette().color(role).rgb());
}

bool SameImage(const QImage& a, const QImage& b) {
    return a == b;
}

// Buttons report the left one held only for a press; a release reports none held, as after a real
// release.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Each test loads a fresh exam window from the form into the shared toolkit and unloads it in
// TearDown.
class Appearance : public ::testing::Test {
  protected:
    void SetUp() override { window_ = tk_.LoadWindow(ExamWindowForm(), nullptr); }
    void TearDown() override { tk_.UnloadWindow(window_); }

    ControlRef Ref(const char* name) const { return tk_.Find(window_, name); }
    QWidget* Widget(ControlRef ref) const { return tk_.WidgetOf(ref); }
    // The button face of the window's palette at grabbed precision: the background a control shows
    // when it sets no colour of its own.
    QColor Face() const { return Role(Widget(window_), QPalette::Button); }

    // A shown copy of the sheet template, as the start-up makes them.
    ControlRef SheetButton(const char* caption = "37") {
        // Copies the control 超级按钮1, places the copy at 6,12 and makes it visible, so each test
        // draws its own button.
        const ControlRef copy = tk_.CopyControl(Ref("超级按钮1"));
        tk_.SetInt(copy, prop::kLeft, 6);
        tk_.SetInt(copy, prop::kTop, 12);
        tk_.SetInt(copy, prop::kVisible, 1);
        tk_.SetText(copy, prop::kSuperCaption, caption);
        return copy;
    }

    // Written in the order the answer sheet writes a look.
    void ApplyLook(ControlRef button, bool bold, std::int32_t text, std::int32_t back) {
        tk_.SetInt(button, prop::kSuperSystemColours, 0);
        tk_.SetProperty(button, prop::kSuperFont, prop::kFontBold, std::int64_t{bold ? 1 : 0});
        tk_.SetInt(button, prop::kSuperTextColour, text);
        tk_.SetInt(button, prop::kSuperBackColour, back);
    }

    // The window is activated first; the ASSERT stops the test where the platform gives no focus,
    // since the focused pictures would then be meaningless.
    void Focus(ControlRef ref) {
        QWidget* top = Widget(window_);
        top->activateWindow();
        QApplication::setActiveWindow(top);
        Widget(ref)->setFocus();
        ASSERT_TRUE(Widget(ref)->hasFocus());
    }

    // One toolkit shared by all tests; window_ is the window loaded for the current test.
    tk::Toolkit& tk_ = test::SharedToolkit();
    ControlRef window_;
};

// Inside the raised edge and the focus marks, clear of the centred caption.
constexpr QPoint kSheetBackgroundPixel(5, 5);
// A 20 by 16 area starting at 4,4 of the button, where the caption's ink is sought.
const QRect kSheetInside(4, 4, 20, 16);

struct SheetLook {
    const char* name;
    bool bold;
    std::int32_t text;
    std::int32_t back;
};

void PrintTo(const SheetLook& row, std::ostream* out) {
    *out << row.name;
}

class SheetLooks : public Appearance, public ::testing::WithParamInterface<SheetLook> {};

// The background pixel must match exactly, the ink only within 40 per channel to allow for
// antialiased strokes.
TEST_P(SheetLooks, DrawTheirColoursAndWeight) {
    const SheetLook& look = GetParam();
    const ControlRef button = SheetButton();
    ApplyLook(button, look.bold, look.text, look.back);
    const QImage image = Grab(Widget(button));
    // Colours are packed as 0xBBGGRR: 0xFF0000 becomes blue and 0x0000FF red.
    const QColor back = tk::ColourFromBgr(look.back);
    EXPECT_EQ(image.pixelColor(kSheetBackgroundPixel), back);
    const Ink ink = InkOf(image, kSheetInside, back);
    ASSERT_GT(ink.count, 0);
    EXPECT_LE(Distance(ink.strongest, tk::ColourFromBgr(look.text)), 40)
        << ink.strongest.name().toStdString();

    // The same look with the other weight: bold strokes leave clearly more ink.
    ApplyLook(button, !look.bold, look.text, look.back);
    const Ink other = InkOf(Grab(Widget(button)), kSheetInside, back);
    if (look.bold) {
        // Bold must leave over 15% more ink: with 200 ink pixels in the other weight, bold needs
        // more than 230.
        EXPECT_GT(ink.count * 100, other.count * 115);
    } else {
        EXPECT_LT(ink.count * 115, other.count * 100);
    }
}

// In 0xBBGGRR, current is white on blue and wrong is red on light grey, both bold.
const SheetLook kSheetLooks[] = {
    {"current", true, 0xFFFFFF, 0xFF0000},     {"answered", true, 0x800080, 0xF0F0F0},
    {"unanswered", false, 0x000000, 0xF0F0F0}, {"right", false, 0x00FF00, 0xF0F0F0},
    {"wrong", true, 0x0000FF, 0xF0F0F0},       {"plain", false, 0x000000, 0xF0F0F0},
};

INSTANTIATE_TEST_SUITE_P(Window, SheetLooks, ::testing::ValuesIn(kSheetLooks),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Appearance, SheetButtonBeforeAnyLookIsBlackOnButtonFace) {
    const QImage image = Grab(Widget(SheetButton()));
    // With no look applied, the button shows the face and black ink.
    EXPECT_EQ(image.pixelColor(kSheetBackgroundPixel), Face());
    EXPECT_LE(Distance(InkOf(image, kSheetInside, Face()).strongest, Qt::black), 40);
}

TEST_F(Appearance, FocusedSheetButtonIsWhiteOnBlueWhateverItsNormalColours) {
    const ControlRef button = SheetButton();
    // Green on red normal colours, which the focused look must override.
    ApplyLook(button, true, 0x00FF00, 0x0000FF);
    Focus(button);
    const QImage image = Grab(Widget(button));
    EXPECT_EQ(image.pixelColor(kSheetBackgroundPixel), QColor(0, 0, 255));
    EXPECT_LE(Distance(InkOf(image, kSheetInside, QColor(0, 0, 255)).strongest, Qt::white), 40);
    // Column 0 at row 12 lies on the focus frame, drawn black.
    EXPECT_EQ(image.pixelColor(0, 12), QColor(Qt::black)) << "the focus frame";

    // Normal colours written while focused change nothing that shows.
    ApplyLook(button, true, 0x800080, 0xF0F0F0);
    EXPECT_TRUE(SameImage(Grab(Widget(button)), image));
    Widget(button)->clearFocus();
}

TEST_F(Appearance, HeldSheetButtonIsBlackOnButtonFaceWithItsCaptionShifted) {
    const ControlRef button = SheetButton();
    ApplyLook(button, true, 0xFFFFFF, 0xFF0000);
    QWidget* widget = Widget(button);
    // The resting caption is measured against blue, the look's background, to get the ink box the
    // held one is compared with.
    const Ink at_rest = InkOf(Grab(widget), kSheetInside, QColor(0, 0, 255));

    SendMouse(widget, QEvent::MouseButtonPress, widget->rect().center());
    const QImage held = Grab(widget);
    SendMouse(widget, QEvent::MouseButtonRelease, QPoint(-10, -10));  // off the button: no click

    EXPECT_EQ(held.pixelColor(kSheetBackgroundPixel), Face());
    const Ink held_ink = InkOf(held, kSheetInside, Face());
    EXPECT_LE(Distance(held_ink.strongest, Qt::black), 40);
    // Held, the caption moves one pixel right and one down.
    EXPECT_EQ(held_ink.box.topLeft(), at_rest.box.topLeft() + QPoint(1, 1));
    // The left edge turns to the palette's Dark shade while held.
    EXPECT_EQ(held.pixelColor(0, 12), Role(widget, QPalette::Dark));
}

TEST_F(Appearance, RaisedSheetButtonIgnoresThePointer) {
    QWidget* widget = Widget(SheetButton());
    const QImage before = Grab(widget);
    // WA_UnderMouse makes the widget draw as if hovered, without moving a real pointer.
    widget->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = Grab(widget);
    widget->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_TRUE(SameImage(before, hovered));
    // A raised edge: light above and left, the darkest shade below and right.
    EXPECT_EQ(before.pixelColor(0, 12), Role(widget, QPalette::Light));
    // Column 27 at row 12 lies on the right edge, drawn in the Shadow shade.
    EXPECT_EQ(before.pixelColor(27, 12), Role(widget, QPalette::Shadow));
}

TEST_F(Appearance, FlatButtonShowsAnEdgeOnlyUnderThePointerOrHeld) {
    // The flat button 查看题解, sampled at its left column 0 and at column 71 on its right side, both
    // grey at rest.
    QWidget* widget = Widget(Ref("查看题解"));
    const QColor grey(0xF0, 0xF0, 0xF0);
    const QPoint left_edge(0, 16);
    const QImage rest = Grab(widget);
    EXPECT_EQ(rest.pixelColor(left_edge), grey);
    EXPECT_EQ(rest.pixelColor(71, 16), grey);

    widget->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hover = Grab(widget);
    EXPECT_EQ(hover.pixelColor(left_edge), Role(widget, QPalette::Light));
    EXPECT_EQ(hover.pixelColor(71, 16), Role(widget, QPalette::Dark));

    // Pressed while still flagged under the mouse; the flag is cleared only after the release.
    SendMouse(widget, QEvent::MouseButtonPress, widget->rect().center());
    const QImage held = Grab(widget);
    SendMouse(widget, QEvent::MouseButtonRelease, QPoint(-10, -10));
    widget->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_EQ(held.pixelColor(left_edge), Role(widget, QPalette::Dark));
    // The inside rectangle skips two pixels of edge so only the caption counts as ink.
    const QRect inside(2, 2, 68, 28);
    EXPECT_EQ(InkOf(held, inside, grey).box.topLeft(),
              InkOf(rest, inside, grey).box.topLeft() + QPoint(1, 1));

    // Focus draws no mark of its own, and its colours equal the normal ones.
    Focus(Ref("查看题解"));
    EXPECT_TRUE(SameImage(Grab(widget), rest));
    widget->clearFocus();
}

struct LabelColours {
    const char* name;
    const char* caption;
    QColor text;
    std::optional<QColor> back;  // none: button face
};

void PrintTo(const LabelColours& row, std::ostream* out) {
    *out << row.caption;
}

class LabelColour : public Appearance, public ::testing::WithParamInterface<LabelColours> {};

// Both right-hand corners must hold the background, so the fill covers the label's whole
// rectangle; ink starting by column 2 shows the caption is left-aligned.
TEST_P(LabelColour, FillsItsRectangleAndDrawsItsCaption) {
    const LabelColours& row = GetParam();
    const ControlRef label = Ref(row.name);
    tk_.SetText(label, prop::kLabelCaption, row.caption);
    QWidget* widget = Widget(label);
    const QImage image = Grab(widget);
    // Rows without a back colour expect the window's button face.
    const QColor back = row.back.value_or(Face());
    EXPECT_EQ(image.pixelColor(widget->width() - 1, 0), back);
    EXPECT_EQ(image.pixelColor(widget->width() - 1, widget->height() - 1), back);
    const Ink ink = InkOf(image, image.rect(), back);
    ASSERT_GT(ink.count, 0);
    EXPECT_LE(Distance(ink.strongest, row.text), 40) << ink.strongest.name().toStdString();
    EXPECT_LE(ink.box.left(), 2) << "left-aligned";
}

const LabelColours kLabelColours[] = {
    {"对错", "对", QColor(255, 0, 0), std::nullopt},
    {"标签时间", "44:59", QColor(255, 0, 0), std::nullopt},
    {"答题状况", "遗憾", QColor(255, 0, 0), std::nullopt},
    {"本次得分", "本次得分：90", QColor(255, 255, 255), QColor(255, 0, 0)},
    {"问题标签", "问题", QColor(0, 0, 0), std::nullopt},
    {"标签1", "剩余：", QColor(0, 0, 0), std::nullopt},
};

// Rows are named by index, as the control names are Chinese and gtest test names allow only ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Window, LabelColour, ::testing::ValuesIn(kLabelColours),
                         [](const auto& row) { return "row" + std::to_string(row.index); });

// kLabelTextColour set to 0xFF0000 must draw blue ink, the same 0xBBGGRR packing as the sheet
// buttons.
TEST_F(Appearance, LabelColourFollowsProperty16) {
    const ControlRef label = Ref("答题状况");
    tk_.SetInt(label, prop::kLabelTextColour, 0xFF0000);
    const Ink ink = InkOf(Grab(Widget(label)), Widget(label)->rect(), Face());
    EXPECT_LE(Distance(ink.strongest, QColor(0, 0, 255)), 40);
}

// Rows of `image` that hold ink, as bands of consecutive rows.
std::vector<std::pair<int, int>> InkBands(const QImage& image, QRect area, QColor back) {
    std::vector<std::pair<int, int>> bands;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (InkOf(image, QRect(area.left(), y, area.width(), 1), back).count == 0)
            continue;
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

TEST_F(Appearance, QuestionLabelWrapsFromTheTopAndIsCutAtTheBottom) {
    const ControlRef label = Ref("问题标签");
    // Twelve copies of the sentence make far more text than the label can show, so it must both
    // wrap and be cut.
    std::string text = "7、";
    for (int i = 0; i < 12; ++i)
        text += "驾驶机动车在道路上行驶时应当遵守交通规则";
    tk_.SetText(label, prop::kLabelCaption, text);
    QWidget* widget = Widget(label);
    const QImage image = Grab(widget);
    const auto bands = InkBands(image, image.rect(), Face());
    ASSERT_GE(bands.size(), 3u);
    // The first line starts within four pixels of the top.
    EXPECT_LE(bands.front().first, 4) << "starts at the top";
    // The text needs more lines than fit: the last visible one reaches the bottom edge.
    EXPECT_GE(bands.back().second, widget->height() - 3);
}

TEST_F(Appearance, OneLineLabelCutsOffAtTheRightEdgeWithoutWrapping) {
    const ControlRef label = Ref("正确答案");
    tk_.SetText(label, prop::kLabelCaption, "正确答案正确答案正确答案");
    QWidget* widget = Widget(label);
    const QImage image = Grab(widget);
    const QColor face = Face();
    // Exactly one band: the long caption stays on one line.
    EXPECT_EQ(InkBands(image, image.rect(), face).size(), 1u);
    // A glyph is cut by the edge; an ellipsis would leave the last columns' upper half empty.
    const QRect last_columns(widget->width() - 3, 0, 3, widget->height() / 2 + 2);
    EXPECT_GT(InkOf(image, last_columns, face).count, 0);
}

TEST_F(Appearance, PushButtonCaptionTooWideBreaksOntoASecondLine) {
    // A visible copy of 按钮正确, so the caption can change without touching the window's own button.
    const ControlRef button = tk_.CopyControl(Ref("按钮正确"));
    tk_.SetInt(button, prop::kVisible, 1);
    QWidget* widget = Widget(button);
    tk_.SetText(button, prop::kButtonCaption, "正确");
    const QRect inside(3, 3, widget->width() - 6, widget->height() - 6);
    // The face is read from the drawn button itself, at its middle five pixels down, rather than
    // from the palette.
    const QColor face = Grab(widget).pixelColor(widget->width() / 2, 5);
    EXPECT_EQ(InkBands(Grab(widget), inside, face).size(), 1u);
    tk_.SetText(button, prop::kButtonCaption, "这是很长的按钮文字");
    // The longer caption must give a second band of ink inside the same button.
    EXPECT_EQ(InkBands(Grab(widget), inside, face).size(), 2u);
}

TEST_F(Appearance, OptionCaptionWrapsOntoASecondLineInsideTheControl) {
    // Both 选择框1 and 单选框1 are checked the same way on their own copies.
    for (const char* name : {"选择框1", "单选框1"}) {
        SCOPED_TRACE(name);
        const ControlRef option = tk_.CopyControl(Ref(name));
        tk_.SetInt(option, prop::kVisible, 1);
        tk_.SetText(option, prop::kCheckCaption,
                    "机动车驾驶人在道路上行驶时遇到前方有行人横过道路应当减速慢行并停车让行");
        QWidget* widget = Widget(option);
        const QImage image = Grab(widget);
        // Leaves out the first 30 columns so only the caption's lines are counted as bands.
        const QRect text_area(30, 0, widget->width() - 30, widget->height());
        const auto bands = InkBands(image, text_area, Face());
        ASSERT_EQ(bands.size(), 2u);
        EXPECT_LE(bands[0].first, 3) << "from the top";
        // The second line is whole: a 14-pixel line fits twice in the 30-pixel control.
        EXPECT_GE(bands[1].second - bands[1].first, bands[0].second - bands[0].first);
    }
}

struct FontRow {
    const char* name;
    int pixels;
    bool bold;
};

// "default" is the toolkit's 12-pixel user-interface font.
const FontRow kFonts[] = {
    {"问题标签", 19, true},  {"单选框1", 14, false},    {"选择框1", 14, false},
    {"查看题解", 14, true},  {"答题状况", 14, true},    {"正确答案", 14, false},
    {"对错", 19, true},      {"标签时间", 19, true},    {"标签1", 16, true},
    {"按钮正确", 12, false}, {"按钮ABCD", 12, false},   {"上一题", 12, false},
    {"下一题", 12, false},   {"交卷", 14, true},        {"重新出卷", 14, true},
    {"标签2", 12, false},    {"编辑框1", 16, false},    {"本次得分", 12, false},
    {"标签3", 12, false},    {"自动下一题", 12, false}, {"超级按钮1", 12, false},
};

// QFontInfo reports the face actually matched, which differs from the requested family when the
// font is substituted.
TEST_F(Appearance, EveryFontIsTheNamedFamilyAtItsPixelHeightAndWeight) {
    for (const FontRow& row : kFonts) {
        SCOPED_TRACE(row.name);
        const QFont font = Widget(Ref(row.name))->font();
        EXPECT_EQ(font.family(), QString::fromLatin1(tk::kFontFamily));
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(tk::kFontFamily))
            << "the face must be installed, not substituted";
        EXPECT_EQ(font.pixelSize(), row.pixels);
        EXPECT_EQ(font.bold(), row.bold);
        EXPECT_FALSE(font.italic());
        EXPECT_FALSE(font.underline());
        EXPECT_FALSE(font.strikeOut());
        EXPECT_FALSE(font.styleStrategy() & QFont::PreferNoShaping) << "captions are shaped";
    }
}

TEST_F(Appearance, EditBoxIsSunkenBlackOnWhiteOnOneLine) {
    // The edit control must be a QLineEdit: framed, white base, black text and left-aligned.
    auto* edit = dynamic_cast<QLineEdit*>(Widget(Ref("编辑框1")));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QImage image = Grab(edit);
    // The middle pixel shows the white base as drawn.
    EXPECT_EQ(image.pixelColor(edit->width() / 2, edit->height() / 2), QColor(Qt::white));
}

TEST_F(Appearance, GroupBoxIsAFrameWithNoTitle) {
    // The group box must be a QFrame drawn as a sunken box with no title text.
    auto* frame = dynamic_cast<QFrame*>(Widget(Ref("分组框1")));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameShape(), QFrame::Box);
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(frame->windowTitle(), QString());
}

}  // namespace
}  // namespace mx
