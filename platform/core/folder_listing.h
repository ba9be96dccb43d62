#pragma once
// The names a folder holds, looked up by a name as Windows compares it (ASCII letter case
// ignored) and read as UTF-8 or, for names that are not UTF-8, as GBK, the code page in
// which Windows zip files store Chinese names. A picture folder may hold tens of thousands
// of files, and a question is shown again and again: listing the folder on each lookup
// would cost milliseconds every time, so a folder is listed once and the listing kept
// while the folder stays unchanged.
#include <string>
#include <string_view>
#include <vector>

namespace mx {

struct ListedName {
    std::string name;  // the entry's own bytes, as the file system holds them
    std::string text;  // its name as UTF-8 text: `name` itself, or `name` read as GBK
    bool gbk = false;  // `name` is not UTF-8 and was read as GBK
};

// The entries of `folder` whose text equals `text` ignoring ASCII letter case, in byte
// order of their names; none when the folder cannot be listed. "." and ".." are never
// among them. The result is what a listing of the folder at this moment would give: a
// kept listing is used only while the folder's identity and change times are those it was
// listed at, and a folder changed within the last moments is listed again, since a change
// within the same tick of the file system's clock could not be told.
std::vector<ListedName> ListedNamesMatching(const std::string& folder, std::string_view text);

}  // namespace mx
