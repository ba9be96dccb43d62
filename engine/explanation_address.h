#pragma once
// The address of a question's explanation page, shared by the program, which opens it, and
// the bank tool, which checks the bank's base.
#include <cstdint>
#include <string>

namespace mx {

// base + "/tiku/" + id + ".html".
std::string ExplanationAddress(const std::string& base, std::int32_t explain_id);

// Whether the addresses made from `base` are web pages (core/web_address.h), so that a bank
// may name it; any id makes the same kind of address. A bank's base that is not is refused
// and the program's own takes its place.
bool IsWebExplainBase(const std::string& base);

}  // namespace mx
