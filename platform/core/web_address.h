#pragma once
// The one kind of address the program hands to the desktop: a web page. The desktop opens
// any address with its default handler, so a file: address runs or shows a local file, a
// relative one a file beside the program, smb: a network share: a bank must never reach
// those.
#include <string_view>

namespace mx {

// Whether `address` is an http or https address (the scheme in any letter case) with "//"
// and a host. Blanks of any width, control characters, backslashes and broken UTF-8 make any
// address fail, so that no later reader can take it for another than the one checked.
bool IsWebAddress(std::string_view address);

}  // namespace mx
