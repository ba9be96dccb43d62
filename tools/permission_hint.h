#pragma once
// What a teacher who may not replace the installed bank is told to do about it. The package
// gives the bank's folder the system group kBankGroup, writable by the group, so that
// teachers in that group replace the bank without root.
#include <string>

namespace mx::tools {

inline constexpr const char* kBankGroup = "mockexam";

// A whole sentence naming the group when writing `file` failed with `system` (errno) for
// want of permission and the folder it goes into belongs to `bank_group`; "" otherwise.
std::string PermissionHint(const std::string& file, int system,
                           const std::string& bank_group = kBankGroup);

}  // namespace mx::tools
