#pragma once
// Text as Jet stores it, turned into UTF-8. Kept apart from libmdb's own conversion,
// which cuts text at its bind size, turns characters outside the BMP into "??" and
// decodes Jet3 text with a code page fixed when the library was opened.
#include <cstddef>
#include <string>

namespace mx::db {

// Jet4/ACE text: UCS-2LE (really UTF-16LE), or the compressed form that starts with
// FF FE. Surrogate pairs become one 4-byte character; a lone surrogate becomes U+FFFD.
void AppendUtf16Text(std::string& out, const unsigned char* bytes, std::size_t size);

// Jet3 text in the file's code page (936 for a Chinese Access 97 file). Bytes the
// code page cannot map become '?', as the Jet engine shows them.
void AppendCodePageText(std::string& out, const unsigned char* bytes, std::size_t size,
                        int code_page);

}  // namespace mx::db
