/*
 * Checks IsWebExplainBase over a table of named base addresses, each row saying whether that base
 * yields a web page, and checks that the program's default base passes. When a row fails, the
 * message prints the address ExplanationAddress builds from that base for id 17, so the verdict
 * can be judged against the address it actually makes.
 */
#include "engine/explanation_address.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/program.h"

namespace mx {
namespace {

struct BaseCase {
    const char* name;
    const char* base;
    bool web;
};

class ExplainBaseTest : public ::testing::TestWithParam<BaseCase> {};

// The verdict is on the address as the program makes it, base + "/tiku/<id>.html".
TEST_P(ExplainBaseTest, OnlyBasesThatMakeWebAddresses) {
    // The id 17 only feeds the failure message; the verdict itself is taken on the base alone.
    EXPECT_EQ(IsWebExplainBase(GetParam().base), GetParam().web)
        << ExplanationAddress(GetParam().base, 17);
}

// Rows show that a scheme is matched whatever its case, and a scheme with no host is refused. A
// base with a trailing blank is refused even though it starts with https.
const BaseCase kBases[] = {
    {"Site", "https://tiku.school.example", true},
    {"SiteWithPath", "https://tiku.school.example/pages", true},
    {"UpperCase", "HTTP://TIKU.SCHOOL.EXAMPLE", true},
    {"EndsInSlash", "http://tiku.school.example/", true},
    {"EndsInFragment", "http://tiku.school.example#", true},
    // "http:/" makes http://tiku/17.html: a web page on the host tiku.
    {"HalfSchemeMakesHostTiku", "http:/", true},
    {"FileWithFragment", "file:///bin/sh#", false},
    {"FileFolder", "file:///srv/tiku", false},
    {"Javascript", "javascript:alert(document.cookie)//", false},
    {"Smb", "smb://host/share", false},
    {"Data", "data:text/html,", false},
    {"RelativeDesktopFile", "picture/run.desktop#", false},
    {"WindowsFolder", "C:\\tiku", false},
    {"NoScheme", "tiku.school.example", false},
    {"SchemeOnly", "http:", false},
    {"SchemeAndSlashes", "https://", false},
    {"TrailingBlank", "https://tiku.school.example ", false},
    {"RightToLeftOverride", "https://tiku.school.example/\xE2\x80\xAE", false},
    {"Empty", "", false},
};

// The name generator gives each row its own test name, so a failing base shows up by name.
INSTANTIATE_TEST_SUITE_P(Bases, ExplainBaseTest, ::testing::ValuesIn(kBases),
                         [](const ::testing::TestParamInfo<BaseCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(ExplainBaseTest, TheProgramsOwnBaseMakesWebAddresses) {
    EXPECT_TRUE(IsWebExplainBase(DefaultExplainBase())) << DefaultExplainBase();
}

}  // namespace
}  // namespace mx
