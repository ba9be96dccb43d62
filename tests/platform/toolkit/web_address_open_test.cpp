// What reaches the desktop from OpenWebAddress: web pages only, whoever calls it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared_toolkit.h"

namespace mx::tk::testing {
namespace {

// Catches what the toolkit would hand to the desktop, for the length of a test, so that
// nothing is ever opened even when the check fails.
class CaughtAddresses {
  public:
    // Replaces the toolkit's opener with one that records each address it is handed. The lambda
    // captures this, which is why the object cannot be copied.
    CaughtAddresses() {
        SharedToolkit().SetAddressOpener(
            [this](const std::string& address) { opened.push_back(address); });
    }
    // Clears the opener, so no later call reaches this object after it is gone.
    ~CaughtAddresses() { SharedToolkit().SetAddressOpener({}); }
    CaughtAddresses(const CaughtAddresses&) = delete;
    CaughtAddresses& operator=(const CaughtAddresses&) = delete;

    std::vector<std::string> opened;
};

struct OpenCase {
    const char* name;
    const char* address;
    const char* opened;  // as the desktop gets it; "" for nothing
};

class OpenWebAddressTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenWebAddressTest, HandsOnlyWebPagesToTheDesktop) {
    const OpenCase& c = GetParam();
    CaughtAddresses caught;
    SharedToolkit().OpenWebAddress(c.address);
    // An empty expected string means nothing may be handed to the desktop.
    if (*c.opened == '\0') {
        // gtest streams the message only when the check fails, that is, only when the vector has
        // an entry for front() to return.
        EXPECT_TRUE(caught.opened.empty()) << caught.opened.front();
    } else {
        // Exactly one address must arrive, equal to the expected form. The HttpsUpperCase row
        // shows that the scheme and host come out in lower case.
        EXPECT_EQ(caught.opened, std::vector<std::string>{c.opened});
    }
}

// Each row holds a test name, the address given and what the desktop should get. Many refused rows
// end in /tiku/7.html after a scheme or path that is not a web page, so an address must be judged
// as a whole, not by its ending. Leading blanks and line breaks are refused rather than trimmed.
const OpenCase kOpenCases[] = {
    {"Http", "http://tiku.example.org/tiku/7.html", "http://tiku.example.org/tiku/7.html"},
    {"HttpsUpperCase", "HTTPS://TIKU.example.org/tiku/7.html",
     "https://tiku.example.org/tiku/7.html"},
    {"ChinesePath", "https://tiku.example.cn/驾考/tiku/7.html",
     "https://tiku.example.cn/驾考/tiku/7.html"},
    {"FragmentAfterTheBase", "http://tiku.example.org#/tiku/7.html",
     "http://tiku.example.org#/tiku/7.html"},
    {"File", "file:///bin/sh#/tiku/7.html", ""},
    {"Javascript", "javascript:alert(1)//tiku/7.html", ""},
    {"Smb", "smb://host/share/tiku/7.html", ""},
    {"Data", "data:text/html,x/tiku/7.html", ""},
    {"RelativeDesktopFile", "picture/run.desktop#/tiku/7.html", ""},
    {"AbsolutePath", "/usr/bin/xterm", ""},
    {"HttpNoHost", "http:/tiku/7.html", ""},
    {"HttpEmptyHost", "http:///tiku/7.html", ""},
    {"LeadingBlank", " http://tiku.example.org/tiku/7.html", ""},
    {"LineBreak", "http://tiku.example.org/\nfile:///bin/sh", ""},
    {"HostQtRefuses", "http://tiku_example%/tiku/7.html", ""},
    {"Empty", "", ""},
};

// The name field becomes the test's name, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Addresses, OpenWebAddressTest, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mx::tk::testing
