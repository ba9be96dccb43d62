#include "core/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace mx {
namespace {

struct AddressCase {
    const char* name;
    std::string address;
    bool web;
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyWebPagesPass) {
    EXPECT_EQ(IsWebAddress(GetParam().address), GetParam().web) << GetParam().address;
}

const AddressCase kAddresses[] = {
    {"Http", "http://tiku.example.org/tiku/12.html", true},
    {"Https", "https://tiku.example.org/tiku/12.html", true},
    {"SchemeUpperCase", "HTTPS://tiku.example.org/tiku/12.html", true},
    {"SchemeMixedCase", "hTTp://tiku.example.org/tiku/12.html", true},
    {"Port", "http://tiku.example.org:8080/tiku/12.html", true},
    {"UserInfo", "https://teacher:secret@tiku.example.org/tiku/12.html", true},
    {"Ipv4", "http://192.168.1.20/tiku/12.html", true},
    {"Ipv6", "http://[fe80::1]:80/tiku/12.html", true},
    {"ChinesePath", "https://题库.example.cn/驾考/tiku/12.html", true},
    {"QueryAndFragment", "https://tiku.example.org/?page=tiku#/tiku/12.html", true},
    {"HostOnly", "https://tiku.example.org", true},
    {"PercentEncodedBlank", "https://tiku.example.org/my%20pages/tiku/1.html", true},

    {"Empty", "", false},
    {"File", "file:///bin/sh#/tiku/12.html", false},
    {"FileUpperCase", "FILE:///bin/sh", false},
    {"Javascript", "javascript:alert(1)//tiku/12.html", false},
    {"Smb", "smb://host/share/tiku/12.html", false},
    {"Data", "data:text/html,<script>x</script>/tiku/12.html", false},
    {"Ftp", "ftp://tiku.example.org/tiku/12.html", false},
    {"HttpLookalikeScheme", "https+x://tiku.example.org/", false},
    {"RelativeDesktopFile", "picture/run.desktop#/tiku/12.html", false},
    {"RelativeDotSlash", "./picture/run.desktop", false},
    {"AbsolutePath", "/tmp/x/tiku/12.html", false},
    {"HostRelative", "//tiku.example.org/tiku/12.html", false},
    {"NoScheme", "tiku.example.org/tiku/12.html", false},
    {"HttpNoHost", "http:/tiku/12.html", false},
    {"HttpEmptyAuthority", "http:///tiku/12.html", false},
    {"HttpOnlyUserInfo", "http://user@/tiku/12.html", false},
    {"HttpOnlyPort", "http://:80/tiku/12.html", false},
    {"HttpPortNotNumber", "http://tiku.example.org:x/tiku/12.html", false},
    {"HttpEmptyIpv6", "http://[]/tiku/12.html", false},
    {"HttpUnclosedIpv6", "http://[fe80::1/tiku/12.html", false},
    {"HttpNoSlashes", "http:tiku.example.org/tiku/12.html", false},
    {"Backslashes", "http:\\\\tiku.example.org\\tiku\\12.html", false},
    {"BackslashInHost", "http://tiku.example.org\\@evil.example/", false},
    {"LeadingBlank", " http://tiku.example.org/tiku/12.html", false},
    {"TrailingBlank", "http://tiku.example.org/tiku/12.html ", false},
    {"BlankInside", "http://tiku.example.org/my pages/tiku/12.html", false},
    {"FullWidthBlank", "http://tiku.example.org/\xE3\x80\x80/tiku/12.html", false},
    {"NoBreakBlank", "http://tiku.example.org\xC2\xA0/tiku/12.html", false},
    {"Tab", "http://tiku.example.org/\t/tiku/12.html", false},
    {"LineBreak", "http://tiku.example.org/\nfile:///bin/sh", false},
    {"Nul", std::string("http://tiku.example.org/\0/tiku/12.html", 38), false},
    {"Escape", "http://tiku.example.org/\x1B[31m/tiku/12.html", false},
    {"Delete", "http://tiku.example.org/\x7F/tiku/12.html", false},
    {"C1Control", "http://tiku.example.org/\xC2\x9B/tiku/12.html", false},
    {"RightToLeftOverride", "http://tiku.example.org/\xE2\x80\xAElmth.21/", false},
    {"ZeroWidthSpace", "http://tiku.example.org\xE2\x80\x8B/tiku/12.html", false},
    {"BrokenUtf8", "http://tiku.example.org/\xFF/tiku/12.html", false},
    {"TabInScheme", "ht\ttp://tiku.example.org/", false},
};

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressTest, ::testing::ValuesIn(kAddresses),
                         [](const ::testing::TestParamInfo<AddressCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mx
