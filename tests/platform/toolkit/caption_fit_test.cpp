// A one-line caption wider than its label, as the countdown's from ten minutes past the
// deadline on ("-35:-45" in 56 pixels at 19 px bold), is drawn whole, condensed, rather than
// with its last digit cut off; a caption that fits is drawn exactly as before.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

#include "shared_toolkit.h"
#include "toolkit/fonts.h"
#include "toolkit/text_layout.h"

namespace mx::tk::testing {
namespace {

// The countdown label 标签时间: 56 x 24, 19 px bold, one line, left, centred vertically.
constexpr int kLabelWidth = 56;
constexpr int kLabelHeight = 24;

// The caption drawn in an area `width` wide at the left of a wider picture, black on white.
QImage Draw(const QString& text, int width) {
    QImage image(3 * kLabelWidth, kLabelHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(MakeFont({19, true}));
    painter.setPen(Qt::black);
    DrawCaption(painter, QRect(0, 0, width, kLabelHeight), text,
                {Qt::AlignLeft, Qt::AlignVCenter, false});
    return image;
}

// The widths of the runs of columns with dark ink, left to right: one a character here,
// where no two characters touch.
std::vector<int> InkRuns(const QImage& image) {
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

struct FitCase {
    const char* name;
    const char* caption;
    bool fits;  // in the label's width at the font's own width
};

void PrintTo(const FitCase& row, std::ostream* out) {
    *out << row.caption;
}

class CaptionFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CaptionFit, IsDrawnWholeInsideTheLabel) {
    SharedToolkit();
    const FitCase& row = GetParam();
    const QString caption = QString::fromLatin1(row.caption);
    const QImage in_label = Draw(caption, kLabelWidth);
    const QImage unbounded = Draw(caption, 3 * kLabelWidth);
    for (int x = kLabelWidth; x < in_label.width(); ++x) {
        for (int y = 0; y < kLabelHeight; ++y)
            ASSERT_EQ(in_label.pixel(x, y), qRgb(255, 255, 255)) << "ink right of the label";
    }
    if (row.fits) {
        EXPECT_TRUE(in_label == unbounded) << "a caption that fits is drawn otherwise";
        return;
    }
    EXPECT_FALSE(in_label == unbounded);
    // Every character is there, and the last digit as wide as the one before it.
    const std::vector<int> runs = InkRuns(in_label);
    const std::vector<int> whole = InkRuns(unbounded);
    ASSERT_EQ(runs.size(), whole.size()) << "characters lost or run together";
    ASSERT_GE(runs.size(), 2U);
    EXPECT_GE(4 * runs.back(), 3 * runs[runs.size() - 2]) << "the last character is cut off";
}

INSTANTIATE_TEST_SUITE_P(
    Countdown, CaptionFit,
    ::testing::Values(FitCase{"FullTime", "44:59", true},
                      FitCase{"LastSecondBeforeTenMinutesPast", "-9:-59", true},
                      FitCase{"TenMinutesPast", "-10:-15", false},
                      FitCase{"ThirtyFiveMinutesPast", "-35:-45", false},
                      FitCase{"AnHourPast", "-59:-59", false}),
    [](const ::testing::TestParamInfo<FitCase>& row) { return std::string(row.param.name); });

// Past the least width it is condensed to, the rest is cut off at the label's edge.
TEST(CaptionFit, BeyondTheLeastWidthIsCutOffAtTheEdge) {
    SharedToolkit();
    const QImage in_label = Draw(QStringLiteral("-1000:-59"), kLabelWidth);
    for (int x = kLabelWidth; x < in_label.width(); ++x) {
        for (int y = 0; y < kLabelHeight; ++y)
            ASSERT_EQ(in_label.pixel(x, y), qRgb(255, 255, 255)) << "ink right of the label";
    }
}

}  // namespace
}  // namespace mx::tk::testing
