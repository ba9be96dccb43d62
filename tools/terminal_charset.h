#pragma once
// The bank tool's output in the character set of the user's locale. Inside, the tool works in
// UTF-8, and the files it is told to write stay UTF-8; what it writes to stdout and stderr,
// messages and a bank's data alike, is turned into the locale's character set on the way
// out, so that a terminal set up for GB18030 (or BIG5, or Latin-1) shows no mojibake.
namespace mx::tools {

// Call at the start, before anything is written. Under a UTF-8 locale, or "C" (whose
// terminals are mostly UTF-8 ones), the streams stay as they are. A character the locale's
// set lacks is written as "?".
void WriteInUserCharset();

}  // namespace mx::tools
