/*
 * Tests PictureBox, fed through SetImageBytes and checked by grabbing the widget. Pictures larger
 * than the 420 x 180 box are shrunk keeping their proportions, smaller ones keep their size, and
 * all are centred on a background of the palette's Button colour. BMP, JPEG, icon, cursor, GIF and
 * 1- and 8-bit PCX are shown; PNG, unknown and damaged bytes leave only the background. An
 * animated GIF plays and loops, and new bytes replace whatever was shown, animation included.
 */
#include "toolkit/picture_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPalette>
#include <functional>
#include <memory>
#include <string>

#include "picture_samples_test.h"

namespace mx::tk {
namespace {

using test::GifBytes;
using test::GifFrame;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kYellow;
using test::PcxBytes;
using test::QtBytes;
using test::QuarteredImage;
using test::SolidImage;

// The Button and Window colours differ, so a background painted with the wrong role would show up
// as picture in PictureRect.
constexpr QRgb kFace = qRgb(0x12, 0x34, 0x56);
constexpr QRgb kWindow = qRgb(0x65, 0x43, 0x21);
constexpr QRgb kGrey = qRgb(128, 128, 128);

// QApplication needs argc and argv to stay valid for its whole life, hence the statics.
void EnsureApplication() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "test_toolkit";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // kept for the rest of the process
    }
}

class PictureBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        box_ = std::make_unique<PictureBox>();
        box_->resize(420, 180);
        // Distinct colours show which palette role fills the background.
        QPalette palette = box_->palette();
        palette.setColor(QPalette::Button, QColor(kFace));
        palette.setColor(QPalette::Window, QColor(kWindow));
        box_->setPalette(palette);
    }

    // RGB32 makes every pixel opaque, so pixel() can be compared with qRgb values directly.
    QImage Shot() const { return box_->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The smallest rectangle holding every pixel that is not the background.
    static QRect PictureRect(const QImage& shot) {
        QRect found;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                // Any pixel other than the Button colour counts as picture; a background of
                // another colour would make the whole box one rectangle.
                if (shot.pixel(x, y) != kFace) {
                    found |= QRect(x, y, 1, 1);
                }
            }
        }
        return found;
    }

    // Runs the event loop until the pixel has the colour, or five seconds pass.
    bool WaitForPixel(QPoint at, QRgb colour) const {
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            if (Shot().pixel(at) == colour) {
                return true;
            }
            // Waits at most 20 ms for events before grabbing again.
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return false;
    }

    std::unique_ptr<PictureBox> box_;
};

struct PlaceCase {
    std::string name;
    QSize picture;
    QRect shown;
};

class PictureBoxPlace : public PictureBoxTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(PictureBoxPlace, ShrinksToFitKeepingProportionsAndCentres) {
    const PlaceCase& c = GetParam();
    box_->SetImageBytes(
        QtBytes(SolidImage(c.picture.width(), c.picture.height(), QColor(kGrey)), "bmp"));
    EXPECT_EQ(PictureRect(Shot()), c.shown);
}

// In the 420 x 180 box: 840 x 180 scales by 1/2 to 420 x 90 at y = (180 - 90) / 2 = 45; 1000 x
// 1000 scales by the height, 180/1000, to 180 x 180 at x = (420 - 180) / 2 = 120; 1 x 1 sits at
// (209, 89), the halves rounded down.
INSTANTIATE_TEST_SUITE_P(
    PictureBox, PictureBoxPlace,
    testing::Values(PlaceCase{"FitsShownAtOwnSize", {200, 100}, {110, 40, 200, 100}},
                    PlaceCase{"FillsTheBoxExactly", {420, 180}, {0, 0, 420, 180}},
                    PlaceCase{"TwiceTooWide", {840, 180}, {0, 45, 420, 90}},
                    PlaceCase{"TwiceTooTall", {100, 360}, {185, 0, 50, 180}},
                    PlaceCase{"BothTooLargeHeightDecides", {1000, 1000}, {120, 0, 180, 180}},
                    PlaceCase{"OnePixelNeverEnlarged", {1, 1}, {209, 89, 1, 1}}),
    [](const auto& row) { return row.param.name; });

TEST_F(PictureBoxTest, OwnSizePictureKeepsItsPixelsInPlace) {
    box_->SetImageBytes(QtBytes(QuarteredImage(200, 100, kRed, kGreen, kBlue, kYellow), "bmp"));
    const QImage shot = Shot();
    // 200 x 100 is placed at (110, 40), so the four corner pixels run from (110, 40) to (309, 139)
    // and one pixel beyond is background.
    EXPECT_EQ(shot.pixel(110, 40), kRed);
    EXPECT_EQ(shot.pixel(309, 40), kGreen);
    EXPECT_EQ(shot.pixel(110, 139), kBlue);
    EXPECT_EQ(shot.pixel(309, 139), kYellow);
    EXPECT_EQ(shot.pixel(109, 40), kFace);
    EXPECT_EQ(shot.pixel(310, 139), kFace);
}

TEST_F(PictureBoxTest, WidePictureIsScaledAsAWhole) {
    box_->SetImageBytes(QtBytes(QuarteredImage(840, 180, kRed, kGreen, kBlue, kYellow), "bmp"));
    const QImage shot = Shot();
    // Quarters of 210 x 45 from (0, 45); sample well inside each.
    EXPECT_EQ(shot.pixel(100, 60), kRed);
    EXPECT_EQ(shot.pixel(320, 60), kGreen);
    EXPECT_EQ(shot.pixel(100, 120), kBlue);
    EXPECT_EQ(shot.pixel(320, 120), kYellow);
}

struct ShowCase {
    std::string name;
    std::function<QByteArray()> bytes;
    bool shows;
};

class PictureBoxShows : public PictureBoxTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(PictureBoxShows, ShowsPictureOrOnlyBackground) {
    box_->SetImageBytes(GetParam().bytes());
    const QRect shown = PictureRect(Shot());
    if (GetParam().shows) {
        // A 20 x 20 picture is centred at ((420 - 20) / 2, (180 - 20) / 2) = (200, 80).
        EXPECT_EQ(shown, QRect(200, 80, 20, 20));
    } else {
        EXPECT_TRUE(shown.isNull())
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
}

QImage Grey20() {
    return SolidImage(20, 20, QColor(kGrey));
}

// 400 indices of 1 fill a 20 x 20 picture: grey through the given palette at eight bits, white at
// one bit, both unlike the background.
const std::vector<std::uint8_t> kAllOnes(400, 1);

INSTANTIATE_TEST_SUITE_P(
    PictureBox, PictureBoxShows,
    testing::Values(
        ShowCase{"Bmp", [] { return QtBytes(Grey20(), "bmp"); }, true},
        ShowCase{"Jpeg", [] { return QtBytes(Grey20(), "jpeg"); }, true},
        ShowCase{"Icon", [] { return QtBytes(Grey20(), "ico"); }, true},
        ShowCase{"Cursor", [] { return QtBytes(Grey20(), "ico").replace(2, 1, "\x02"); }, true},
        ShowCase{"Gif",
                 [] {
                     return GifBytes(20, 20, {kGrey},
                                     {GifFrame{std::vector<std::uint8_t>(400, 0), 0}},
                                     std::nullopt);
                 },
                 true},
        ShowCase{"Pcx8Bit",
                 [] {
                     return PcxBytes({.width = 20, .height = 20}, kAllOnes, {0, kGrey});
                 },
                 true},
        ShowCase{"Pcx1Bit",
                 [] { return PcxBytes({.width = 20, .height = 20, .bits = 1}, kAllOnes); }, true},
        ShowCase{"ZeroBytes", [] { return QByteArray(); }, false},
        ShowCase{"PngThoughQtReadsIt", [] { return QtBytes(Grey20(), "png"); }, false},
        ShowCase{"UnknownBytes", [] { return QByteArray("RIFF....WEBPVP8 "); }, false},
        ShowCase{"TruncatedJpeg",
                 [] {
                     // Cutting 200 bytes off the end of the JPEG, or 20 off the BMP, must leave
                     // nothing shown, not a partial picture.
                     return QtBytes(QuarteredImage(300, 200, kRed, kGreen, kBlue, kYellow), "jpeg")
                         .chopped(200);
                 },
                 false},
        ShowCase{"TruncatedBmp", [] { return QtBytes(Grey20(), "bmp").chopped(20); }, false},
        ShowCase{"PcxBadHeader",
                 [] { return PcxBytes({.width = 20, .height = 20, .bits = 4}, kAllOnes); }, false},
        ShowCase{
            "PcxShortData",
            [] { return PcxBytes({.width = 20, .height = 20, .bits = 1}, kAllOnes).chopped(2); },
            false}),
    [](const auto& row) { return row.param.name; });

TEST_F(PictureBoxTest, AnimatedGifPlaysAndLoops) {
    const QPoint centre(210, 90);
    // Two 4 x 4 frames, all red then all blue; the centre (210, 90) lies inside the picture, so it
    // turns blue and then red again.
    box_->SetImageBytes(GifBytes(4, 4, {kRed, kBlue},
                                 {GifFrame{std::vector<std::uint8_t>(16, 0), 2},
                                  GifFrame{std::vector<std::uint8_t>(16, 1), 2}},
                                 0));
    EXPECT_EQ(Shot().pixel(centre), kRed);
    EXPECT_TRUE(WaitForPixel(centre, kBlue));
    EXPECT_TRUE(WaitForPixel(centre, kRed));
}

TEST_F(PictureBoxTest, NewBytesReplaceThePictureAndEmptyBytesClearIt) {
    box_->SetImageBytes(QtBytes(SolidImage(20, 20, QColor(kRed)), "bmp"));
    QByteArray blue = QtBytes(SolidImage(10, 10, QColor(kBlue)), "bmp");
    box_->SetImageBytes(blue);
    // The box keeps what it decoded, not the bytes: the caller's may go at once.
    blue = QByteArray();
    // 10 x 10 is placed at ((420 - 10) / 2, (180 - 10) / 2) = (205, 85).
    EXPECT_EQ(PictureRect(Shot()), QRect(205, 85, 10, 10));
    box_->SetImageBytes(QByteArray());
    EXPECT_TRUE(PictureRect(Shot()).isNull());
}

TEST_F(PictureBoxTest, BadBytesAfterAnAnimationShowNothing) {
    box_->SetImageBytes(GifBytes(4, 4, {kRed, kBlue},
                                 {GifFrame{std::vector<std::uint8_t>(16, 0), 2},
                                  GifFrame{std::vector<std::uint8_t>(16, 1), 2}},
                                 0));
    // A GIF header with nothing after it; running events for 50 ms gives any timer left from the
    // animation the chance to paint a frame.
    box_->SetImageBytes(QByteArray("GIF89a"));
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(PictureRect(Shot()).isNull());
}

}  // namespace
}  // namespace mx::tk
