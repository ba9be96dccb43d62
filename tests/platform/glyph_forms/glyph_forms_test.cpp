// The exam's text keeps its Simplified Chinese glyph forms whatever the user's locale:
// under ja_JP or zh_TW the CJK fonts would put in Japanese or Traditional forms (centred ：
// and ，, other strokes). HarfBuzz reads the locale once per process, so each locale runs in
// a process of its own: this program started again with --shape, which prints what the
// toolkit's font resolves to and the glyphs it shapes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <array>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "support/test_locale.h"
#include "toolkit/fonts.h"
#include "toolkit/toolkit.h"

namespace {

// Punctuation whose place differs between the regions' forms, and characters whose strokes do.
constexpr char kSample[] = "：，。直角骨";

std::string Numbers(const QList<quint32>& glyphs) {
    std::string text;
    for (const quint32 glyph : glyphs)
        text += (text.empty() ? "" : " ") + std::to_string(glyph);
    return text;
}

// In the child: the toolkit started as the program starts it, then the sample laid out in
// the toolkit's font. "shaped" are the glyphs drawn; "own" are the face's own glyphs for the
// same characters, before any language's forms replace them.
int Shape(int argc, char** argv) {
    mx::tk::Toolkit toolkit(argc, argv);
    const QFont font = mx::tk::MakeFont(mx::tk::FontSpec{});
    const QString sample = QString::fromUtf8(kSample);
    QTextLayout layout(sample, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    std::printf("locale %s\n", locale != nullptr ? locale : "");
    std::printf("family %s\n", QFontInfo(font).family().toUtf8().constData());
    const QList<QGlyphRun> runs = layout.glyphRuns();
    std::printf("runs %d\n", static_cast<int>(runs.size()));
    if (runs.size() == 1) {
        std::printf("shaped %s\n", Numbers(runs[0].glyphIndexes()).c_str());
        std::printf("own %s\n", Numbers(runs[0].rawFont().glyphIndexesForString(sample)).c_str());
    }
    return 0;
}

struct Shaped {
    std::string locale, family, runs, shaped, own;
};

Shaped ShapeUnder(const std::string& locale, const std::string& locpath) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "env -u LANGUAGE -u LC_CTYPE LC_ALL=" + locale + " LANG=" + locale +
                                " LOCPATH='" + locpath + "' QT_QPA_PLATFORM=offscreen '" + self +
                                "' --shape 2>/dev/null";
    Shaped shaped;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return shaped;
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    ::pclose(pipe);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "locale")
            shaped.locale = value;
        else if (key == "family")
            shaped.family = value;
        else if (key == "runs")
            shaped.runs = value;
        else if (key == "shaped")
            shaped.shaped = value;
        else if (key == "own")
            shaped.own = value;
    }
    return shaped;
}

struct LocaleCase {
    const char* name;
    const char* locale;
    const char* source;  // localedef's source; none for a locale every system has
    const char* charmap;
};

void PrintTo(const LocaleCase& row, std::ostream* out) {
    *out << row.locale;
}

class GlyphForms : public testing::TestWithParam<LocaleCase> {};

TEST_P(GlyphForms, AreTheSimplifiedFontsOwn) {
    const LocaleCase& row = GetParam();
    std::string locpath;
    if (row.source != nullptr) {
        locpath = mx::test::MakeTestLocale(row.source, row.locale, row.charmap);
        ASSERT_FALSE(locpath.empty()) << "localedef could not make " << row.locale
                                      << " (the package locales has its sources)";
    }
    const Shaped shaped = ShapeUnder(row.locale, locpath);
    ASSERT_EQ(shaped.locale, row.locale) << "the child did not run under the locale";
    if (shaped.family != mx::tk::kFontFamily) {
        GTEST_SKIP() << "the font is " << shaped.family << ", not " << mx::tk::kFontFamily
                     << " (fonts-noto-cjk), which alone holds every region's forms to tell "
                        "apart";
    }
    ASSERT_EQ(shaped.runs, "1") << "the sample was not drawn in one font";
    EXPECT_EQ(shaped.shaped, shaped.own)
        << "under " << row.locale << " the glyphs drawn are another region's forms";
}

INSTANTIATE_TEST_SUITE_P(
    Locales, GlyphForms,
    testing::Values(LocaleCase{"C", "C.UTF-8", nullptr, nullptr},
                    LocaleCase{"Japanese", "ja_JP.UTF-8", "ja_JP", "UTF-8"},
                    LocaleCase{"TraditionalBig5", "zh_TW.BIG5", "zh_TW", "BIG5"},
                    LocaleCase{"HongKong", "zh_HK.UTF-8", "zh_HK", "UTF-8"},
                    LocaleCase{"Korean", "ko_KR.UTF-8", "ko_KR", "UTF-8"},
                    LocaleCase{"Simplified", "zh_CN.UTF-8", "zh_CN", "UTF-8"}),
    [](const testing::TestParamInfo<LocaleCase>& row) { return std::string(row.param.name); });

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--shape") {
        int qt_argc = 1;
        return Shape(qt_argc, argv);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
