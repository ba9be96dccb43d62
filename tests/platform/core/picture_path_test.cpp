/*
 * Tests how a picture name stored in a bank is turned into a file under the picture folder.
 * ResolvePicturePath and FindPictureFile match names in any letter case, accept backslashes, find
 * a GBK spelling of a UTF-8 name and trim trailing dots and blanks. Both refuse any name that
 * would leave the folder. FindPictureFolder picks the folder beside the bank in any letter case,
 * and ReadPictureBytes chains both lookups to return a file's bytes or an empty string. Each suite
 * builds one shared tree, and the last test checks that a kept folder listing notices changes.
 */
#include "core/picture_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace mx {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Parent folders are created first, so a name with subfolders can be written in one call.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct LookupCase {
    const char* name;
    const char* stored;
    const char* found;  // relative to the picture folder; nullptr: none
    // The bytes ReadPictureBytes must return. They are empty whenever no file matches, since a
    // failed read also gives an empty string.
    const char* bytes;
};

class PictureLookupTest : public ::testing::TestWithParam<LookupCase> {
  protected:
    // picture/a.jpg, picture/Sub/B.PNG, picture/empty.gif, picture/图/题.bmp, and data.mdb
    // one level up, which no stored name may reach.
    static void SetUpTestSuite() {
        // Built once for every case of the suite, since the cases only read the tree.
        root_ = test::MakeFreshFolder();
        ASSERT_FALSE(root_.empty());
        WriteFile(root_ / "picture" / "a.jpg", "jpeg a");
        WriteFile(root_ / "picture" / "Sub" / "B.PNG", "png b");
        WriteFile(root_ / "picture" / "empty.gif", "");
        WriteFile(root_ / "picture" / "图" / "题.bmp", "BM chinese");
        // A name that climbs out would reach a real file here, so a wrong acceptance would show up
        // as bytes read.
        WriteFile(root_ / "data.mdb", "not pictures");
    }
    static void TearDownTestSuite() { test::RemoveTempFolder(root_); }

    static fs::path root_;
};

// Static storage shared by the suite setup, the teardown and every case.
fs::path PictureLookupTest::root_;

TEST_P(PictureLookupTest, FindsTheFileInsideThePictureFolder) {
    const LookupCase& c = GetParam();
    const std::string root = root_.string();
    const std::string folder = root + "/picture";
    // ResolvePicturePath takes the picture folder itself, while ReadPictureBytes below takes the
    // root and finds the folder on its own.
    const std::optional<std::string> path = ResolvePicturePath(folder, c.stored);
    if (c.found == nullptr) {
        // gtest evaluates the streamed message only on failure, that is, only when path holds a
        // value, so dereferencing it shows the wrong match.
        EXPECT_FALSE(path.has_value()) << *path;
    } else {
        ASSERT_TRUE(path.has_value());
        // Comparing as fs::path makes doubled separators in the returned path harmless.
        EXPECT_EQ(fs::path(*path), fs::path(folder) / c.found);
    }
    EXPECT_EQ(ReadPictureBytes(root, c.stored), c.bytes);
}

// Letters match in any case, and backslash, slash and doubled separators are alike. Nothing is
// returned for a missing file or folder, a folder named where a file is wanted, an empty name, any
// '..' even one that lands back inside, or an absolute or drive-lettered name.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureLookupTest,
    ::testing::Values(LookupCase{"exact", "a.jpg", "a.jpg", "jpeg a"},
                      LookupCase{"other_case", "A.JPG", "a.jpg", "jpeg a"},
                      LookupCase{"backslash_folder", "Sub\\B.PNG", "Sub/B.PNG", "png b"},
                      LookupCase{"backslash_other_case", "sub\\b.png", "Sub/B.PNG", "png b"},
                      LookupCase{"slash_folder", "sub/B.png", "Sub/B.PNG", "png b"},
                      LookupCase{"doubled_separator", "Sub\\\\B.PNG", "Sub/B.PNG", "png b"},
                      LookupCase{"chinese_names", "图\\题.bmp", "图/题.bmp", "BM chinese"},
                      LookupCase{"empty_file", "empty.gif", "empty.gif", ""},
                      LookupCase{"missing", "b.jpg", nullptr, ""},
                      LookupCase{"missing_folder", "x\\a.jpg", nullptr, ""},
                      LookupCase{"folder_itself", "Sub", nullptr, ""},
                      LookupCase{"empty_name", "", nullptr, ""},
                      LookupCase{"climbs_out", "..\\data.mdb", nullptr, ""},
                      LookupCase{"climbs_out_and_back", "Sub\\..\\a.jpg", nullptr, ""},
                      LookupCase{"absolute_slash", "/etc/passwd", nullptr, ""},
                      LookupCase{"absolute_backslash", "\\a.jpg", nullptr, ""},
                      LookupCase{"drive_letter", "C:\\picture\\a.jpg", nullptr, ""}),
    [](const ::testing::TestParamInfo<LookupCase>& row) { return std::string(row.param.name); });

// Names as a bank written on Windows gives them, for files unzipped or copied from there.
// The GBK names are written as raw bytes: 红灯 is BA EC B5 C6, 交通 BD BB CD A8, 图 CD BC
// (and 图 in UTF-8 E5 9B BE); \x42, \x43 and \x62 are B, C and b after a hex escape.
struct WindowsCase {
    const char* name;
    // A string_view, so a case can hold an embedded NUL, as nul_inside does.
    std::string_view stored;
    const char* found;  // the file's bytes on disk, relative to the folder; nullptr: none
    const char* text;   // how it is shown
    // The kPicture bits for the allowances the match needed; 0 for an exact match.
    unsigned leniency;
};

class WindowsNamesTest : public ::testing::TestWithParam<WindowsCase> {
  protected:
    static void SetUpTestSuite() {
        root_ = test::MakeFreshFolder();
        ASSERT_FALSE(root_.empty());
        const fs::path p = root_ / "picture";
        // Raw-byte names: GBK spellings beside UTF-8 ones, names differing only in case, a file
        // and a folder sharing a name, a file ending in a dot, and the folders Road and road. Each
        // file holds its own relative name, so reading it shows which file was found.
        for (const char* name : {"\xBA\xEC\xB5\xC6.jpg",
                                 "\xBD\xBB\xCD\xA8/sign1.jpg",
                                 "\xBA\xEC\xB5\xC6X.JPG",
                                 "sign1.jpg",
                                 "Sign2.JPG",
                                 "both.jpg",
                                 "both.jpg.",
                                 "dotted.jpg.",
                                 "\xCD\xBC.jpg",
                                 "\xE5\x9B\xBE.jpg",
                                 "\xCD\xBC.gif",
                                 "\xE5\x9B\xBE\x42.gif",
                                 "\xCD\xBC\x62.gif",
                                 "\xE5\x9B\xBE\x43.gif",
                                 "\xCD\xBC\x43.gif",
                                 "x.jpg",
                                 "X.jpg",
                                 "aB.jpg",
                                 "AB.jpg",
                                 "d.jpg/inside.jpg",
                                 "D.JPG",
                                 "Road/a.jpg",
                                 "road/b.jpg"}) {
            WriteFile(p / name, name);
        }
        WriteFile(root_ / "data.mdb", "not pictures");
    }
    static void TearDownTestSuite() { test::RemoveTempFolder(root_); }

    static fs::path root_;
};

fs::path WindowsNamesTest::root_;

TEST_P(WindowsNamesTest, FindsWhatWindowsWouldOpen) {
    const WindowsCase& c = GetParam();
    const std::string folder = (root_ / "picture").string();
    // The result carries the path on disk, the name as shown in UTF-8, and the leniency bits used.
    const std::optional<PictureFile> found = FindPictureFile(folder, c.stored);
    if (c.found == nullptr) {
        EXPECT_FALSE(found.has_value()) << found->path;
        EXPECT_EQ(ReadPictureBytes(root_.string(), std::string(c.stored)), "");
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(fs::path(found->path), fs::path(folder) / c.found);
    EXPECT_EQ(found->text, c.text);
    EXPECT_EQ(found->leniency, c.leniency);
    // Each file's content is its own relative name, so the bytes read must equal c.found.
    EXPECT_EQ(ReadPictureBytes(root_.string(), std::string(c.stored)), c.found);
}

// Short names for the leniency bits, so the table rows fit.
constexpr unsigned kCase = kPictureOtherCase;
constexpr unsigned kGbk = kPictureGbkName;
// kDots marks a match found only after trimming dots and blanks from the end of a stored
// component; names on disk are never trimmed.
constexpr unsigned kDots = kPictureTrailingDots;

// Exact spellings come first, UTF-8 before GBK, then other letter case, again UTF-8 before GBK.
// Ties in case go by byte order, so AB.jpg beats aB.jpg. The untrimmed name is tried before
// trimming, so both.jpg. finds its own file. The last component must be a file and earlier ones
// folders. A component of only dots and blanks is refused, and each allowance adds its bit, so
// '交通.\\SIGN1.JPG ' needs all three.
INSTANTIATE_TEST_SUITE_P(
    Names, WindowsNamesTest,
    ::testing::Values(
        WindowsCase{"gbk_file", "红灯.jpg", "\xBA\xEC\xB5\xC6.jpg", "红灯.jpg", kGbk},
        WindowsCase{"gbk_folder", "交通\\sign1.jpg", "\xBD\xBB\xCD\xA8/sign1.jpg", "交通/sign1.jpg",
                    kGbk},
        WindowsCase{"gbk_other_case", "红灯x.jpg", "\xBA\xEC\xB5\xC6X.JPG", "红灯X.JPG",
                    kGbk | kCase},
        WindowsCase{"gbk_folder_and_trailing_dot", "交通.\\SIGN1.JPG ",
                    "\xBD\xBB\xCD\xA8/sign1.jpg", "交通/sign1.jpg", kGbk | kCase | kDots},
        WindowsCase{"utf8_name_before_gbk", "图.jpg", "\xE5\x9B\xBE.jpg", "图.jpg", 0},
        WindowsCase{"exact_spelling_in_gbk_before_other_case", "图b.gif", "\xCD\xBC\x62.gif",
                    "图b.gif", kGbk},
        WindowsCase{"utf8_before_gbk_in_other_case", "图c.gif", "\xE5\x9B\xBE\x43.gif", "图C.gif",
                    kCase},
        WindowsCase{"gbk_when_alone", "图.gif", "\xCD\xBC.gif", "图.gif", kGbk},
        WindowsCase{"trailing_dot", "sign1.jpg.", "sign1.jpg", "sign1.jpg", kDots},
        WindowsCase{"trailing_blank", "sign1.jpg ", "sign1.jpg", "sign1.jpg", kDots},
        WindowsCase{"trailing_dots_and_blanks", "sign1.jpg. .", "sign1.jpg", "sign1.jpg", kDots},
        WindowsCase{"trailing_dot_other_case", "sign2.jpg.", "Sign2.JPG", "Sign2.JPG",
                    kDots | kCase},
        WindowsCase{"trailing_dot_in_a_folder", "road.\\b.jpg", "road/b.jpg", "road/b.jpg", kDots},
        WindowsCase{"exact_before_trailing_dot", "both.jpg.", "both.jpg.", "both.jpg.", 0},
        WindowsCase{"exact_without_dot", "both.jpg", "both.jpg", "both.jpg", 0},
        // Windows never makes a file whose name ends in a dot, nor drops one from a file's
        // name: only the stored name is trimmed.
        WindowsCase{"file_with_trailing_dot_is_not_trimmed", "dotted.jpg", nullptr, "", 0},
        WindowsCase{"exact_case_first", "X.jpg", "X.jpg", "X.jpg", 0},
        WindowsCase{"other_case_first_in_byte_order", "ab.JPG", "AB.jpg", "AB.jpg", kCase},
        WindowsCase{"file_not_folder_of_that_name", "d.jpg", "D.JPG", "D.JPG", kCase},
        WindowsCase{"folder_not_file_of_that_name", "D.JPG\\inside.jpg", "d.jpg/inside.jpg",
                    "d.jpg/inside.jpg", kCase},
        WindowsCase{"only_dots_never_climb", "...\\data.mdb", nullptr, "", 0},
        WindowsCase{"dotted_climb", ".. \\data.mdb", nullptr, "", 0},
        WindowsCase{"dot_blank", ". \\a.jpg", nullptr, "", 0},
        WindowsCase{"gbk_climb", "..\\红灯.jpg", nullptr, "", 0},
        WindowsCase{"nul_inside", std::string_view("sign1.jpg\0.png", 14), nullptr, "", 0}),
    [](const ::testing::TestParamInfo<WindowsCase>& row) { return std::string(row.param.name); });

// The folder `picture` beside the bank, as copied from Windows in any letter case.
struct FolderCase {
    const char* name;
    std::vector<const char*> folders;  // made in the program's folder; "name=file" a file
    const char* chosen;                // nullptr: none
    // Full paths under root of the other folders that match in another case, in the order
    // FindPictureFolder lists them.
    std::vector<const char*> others;
};

class PictureFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PictureFolderTest, TakesThePictureFolderInAnyCase) {
    const FolderCase& c = GetParam();
    const test::TempDir dir;
    const fs::path root = dir.path();
    ASSERT_FALSE(root.empty());
    // Each folder gets a file holding the folder's name, so reading '红灯.jpg' shows which folder
    // was chosen. An entry ending in '=file' instead becomes a plain file of that name.
    for (const std::string folder : c.folders) {
        if (folder.ends_with("=file"))
            WriteFile(root / folder.substr(0, folder.size() - 5), "a file");
        else
            WriteFile(root / folder / "\xBA\xEC\xB5\xC6.jpg", folder);
    }
    // The result holds the chosen folder, if any, and the other folders that also matched.
    const PictureFolder found = FindPictureFolder(root.string());
    if (c.chosen == nullptr) {
        EXPECT_FALSE(found.path.has_value()) << *found.path;
        EXPECT_EQ(ReadPictureBytes(root.string(), "红灯.jpg"), "");
    } else {
        ASSERT_TRUE(found.path.has_value());
        EXPECT_EQ(fs::path(*found.path), root / c.chosen);
        EXPECT_EQ(ReadPictureBytes(root.string(), "红灯.jpg"), c.chosen);
    }
    std::vector<fs::path> others;
    for (const std::string& other : found.others)
        others.emplace_back(other);
    std::vector<fs::path> expected;
    for (const char* other : c.others)
        expected.push_back(root / other);
    EXPECT_EQ(others, expected);
}

// An exact 'picture' wins; otherwise the first in byte order, so 'PICTURE' beats 'Picture'. A file
// named picture is passed over and not listed, and names that only start alike do not match.
INSTANTIATE_TEST_SUITE_P(
    Folders, PictureFolderTest,
    ::testing::Values(
        FolderCase{"exact", {"picture"}, "picture", {}},
        FolderCase{"capital", {"Picture"}, "Picture", {}},
        FolderCase{"upper", {"PICTURE"}, "PICTURE", {}},
        FolderCase{"exact_preferred", {"Picture", "picture"}, "picture", {"Picture"}},
        FolderCase{"first_in_byte_order", {"Picture", "PICTURE"}, "PICTURE", {"Picture"}},
        FolderCase{"a_file_is_not_the_folder", {"picture=file", "Picture"}, "Picture", {}},
        FolderCase{"other_names_are_not", {"pictures", "pic"}, nullptr, {}},
        FolderCase{"none", {}, nullptr, {}}),
    [](const ::testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.name); });

// A folder's listing is kept while the folder is unchanged; every change is seen at once.
TEST(PictureFolderListing, SeesFilesAddedAndRemovedAfterAMiss) {
    const test::TempDir dir;
    const fs::path root = dir.path();
    ASSERT_FALSE(root.empty());
    const fs::path folder = root / "picture";
    WriteFile(folder / "old.jpg", "old");
    // Changed long ago, so that its listing is kept.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder, long_ago);
    EXPECT_EQ(ReadPictureBytes(root.string(), "OLD.JPG"), "old");
    EXPECT_EQ(ReadPictureBytes(root.string(), "NEW.JPG"), "");

    // Adding a file changes the folder's modification time, so the lookup right after the miss
    // sees it.
    WriteFile(folder / "new.jpg", "new");
    EXPECT_EQ(ReadPictureBytes(root.string(), "NEW.JPG"), "new");
    // Set back to the old time, so each removal or rename below moves the time away from that
    // value again.
    fs::last_write_time(folder, long_ago);
    fs::remove(folder / "old.jpg");
    EXPECT_EQ(ReadPictureBytes(root.string(), "OLD.JPG"), "");
    fs::rename(folder / "new.jpg", folder / "other.jpg");
    EXPECT_EQ(ReadPictureBytes(root.string(), "NEW.JPG"), "");
    EXPECT_EQ(ReadPictureBytes(root.string(), "OTHER.jpg"), "new");
    // A folder put in the place of another keeps no listing of the one it replaced.
    fs::rename(folder, root / "gone");
    WriteFile(root / "Picture" / "Third.jpg", "third");
    // Given the same old time as the folder it replaces, so an unchanged time alone must not bring
    // back the old listing.
    fs::last_write_time(root / "Picture", long_ago);
    EXPECT_EQ(ReadPictureBytes(root.string(), "OTHER.jpg"), "");
    EXPECT_EQ(ReadPictureBytes(root.string(), "third.JPG"), "third");
}

}  // namespace
}  // namespace mx
