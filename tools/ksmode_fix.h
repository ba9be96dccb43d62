#pragma once
// What to write instead of a config.ksmode that selects no exam profile.
#include <string>

namespace mx::tools {

// The fix, worded in the user's language: for a profile name with blanks around it or in
// capitals (" km1", "km4\u3000", "KM1"), the name to write and the blanks to delete, named
// by kind, since a blank in a field shows as nothing; else the two profiles.
std::string KsmodeFix(const std::string& ksmode);

}  // namespace mx::tools
