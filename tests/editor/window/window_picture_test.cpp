// Pictures in the editor: shown only as the exam shows them (its formats, its limits), and
// chosen files copied into the picture folder without touching the source or another file.
#include <QBuffer>
#include <QFile>
#include <QImage>

#include <fstream>

#include "question_picture.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

// Encoded saves a plain blue image of the given size (3 x 2 by default) in the given Qt format to
// memory and returns the encoded bytes.
std::string Encoded(const char* format, int width = 3, int height = 2) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A BMP header that declares `width` x `height` and holds no pixels.
std::string BmpClaiming(std::int32_t width, std::int32_t height) {
    // Offsets 18 and 22 are the width and height fields of the BMP info header. Only those fields
    // change, so the pixel data still belongs to a 3 x 2 image, and the decoder must judge the
    // picture by the size the header declares.
    std::string bytes = Encoded("BMP");
    std::memcpy(bytes.data() + 18, &width, 4);
    std::memcpy(bytes.data() + 22, &height, 4);
    return bytes;
}

// WriteFile creates any missing parent folders before writing the bytes in binary mode.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// ReadFile returns an empty string when the file cannot be opened, so a missing file compares
// unequal to any non-empty content.
std::string ReadFile(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The bytes are supplied as a function, so each case builds its data only when it runs, after the
// test body has set up the application.
struct DecodeCase {
    const char* name;
    std::function<std::string()> bytes;
    bool shown;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// Both checks must agree: either an image is returned with no reason given, or no image is
// returned with a reason to explain it.
TEST_P(DecodeTest, ShowsWhatTheExamShows) {
    Application();
    TempDir folder;
    const auto path = folder.path() / "picture.any";  // the name never counts
    WriteFile(path, GetParam().bytes());
    QString why;
    const QImage image = DecodePictureFile(path, why);
    EXPECT_EQ(!image.isNull(), GetParam().shown) << why.toStdString();
    EXPECT_EQ(why.isEmpty(), GetParam().shown);
}

// A side of 16384 pixels is accepted and a side of 16385 is refused. An image of 8192 x 8192 is
// refused even though each side is within that limit, so there is also a limit on the total pixel
// count. Cut keeps only the first 20 bytes of a valid BMP.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeTest,
    ::testing::Values(DecodeCase{"Bmp", [] { return Encoded("BMP"); }, true},
                      DecodeCase{"Jpeg", [] { return Encoded("JPG"); }, true},
                      DecodeCase{"LargestSide", [] { return Encoded("BMP", 16384, 1); }, true},
                      // The exam shows no PNG, though Qt reads it.
                      DecodeCase{"Png", [] { return Encoded("PNG"); }, false},
                      DecodeCase{"Text", [] { return std::string("not a picture"); }, false},
                      DecodeCase{"SideTooLong", [] { return BmpClaiming(16385, 1); }, false},
                      DecodeCase{"TooManyPixels", [] { return BmpClaiming(8192, 8192); }, false},
                      DecodeCase{"Cut", [] { return Encoded("BMP").substr(0, 20); }, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The target folder and the source folder are separate subfolders of one temporary folder. Copy
// requires success and returns the name the copy was stored under.
class CopyTest : public ::testing::Test {
  protected:
    std::string Copy(const std::filesystem::path& source) {
        std::string name;
        QString error;
        EXPECT_TRUE(CopyPictureInto(pictures_, source, name, error)) << error.toStdString();
        return name;
    }
    TempDir folder_;
    std::filesystem::path pictures_ = folder_.path() / "picture";
    std::filesystem::path outside_ = folder_.path() / "camera";
};

TEST_F(CopyTest, AFreeNameIsKeptAndTheSourceStays) {
    WriteFile(outside_ / "a.jpg", "one");
    EXPECT_EQ(Copy(outside_ / "a.jpg"), "a.jpg");
    EXPECT_EQ(ReadFile(pictures_ / "a.jpg"), "one");
    EXPECT_EQ(ReadFile(outside_ / "a.jpg"), "one");
}

// Both "a.jpg" and "a (2).jpg" are taken, so the copy goes to "a (3).jpg", and neither existing
// file is overwritten.
TEST_F(CopyTest, ATakenNameGetsANewOneAndTheOtherFileStays) {
    WriteFile(pictures_ / "a.jpg", "theirs");
    WriteFile(pictures_ / "a (2).jpg", "also theirs");
    WriteFile(outside_ / "a.jpg", "mine");
    EXPECT_EQ(Copy(outside_ / "a.jpg"), "a (3).jpg");
    EXPECT_EQ(ReadFile(pictures_ / "a.jpg"), "theirs");
    EXPECT_EQ(ReadFile(pictures_ / "a (2).jpg"), "also theirs");
    EXPECT_EQ(ReadFile(pictures_ / "a (3).jpg"), "mine");
}

// An existing file with the same name and the same bytes is reused, so no numbered duplicate is
// made.
TEST_F(CopyTest, TheSameFileAgainIsNotCopiedTwice) {
    WriteFile(pictures_ / "a.jpg", "same");
    WriteFile(outside_ / "a.jpg", "same");
    EXPECT_EQ(Copy(outside_ / "a.jpg"), "a.jpg");
    EXPECT_FALSE(std::filesystem::exists(pictures_ / "a (2).jpg"));
}

// A file already inside the picture folder is named by its path relative to that folder, using a
// forward slash. It is not copied, so its subfolder still holds exactly one file.
TEST_F(CopyTest, AFileInsideTheFolderIsNamedWhereItIs) {
    WriteFile(pictures_ / "signs" / "stop.gif", "gif");
    EXPECT_EQ(Copy(pictures_ / "signs" / "stop.gif"), "signs/stop.gif");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures_ / "signs"),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace mx::editor::testing
