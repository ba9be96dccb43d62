/*
 * Builds a question's explanation page address from a base; a base passes when its address for id
 * 1 tests as a web address.
 */
#include "engine/explanation_address.h"

#include "core/number_text.h"
#include "core/web_address.h"

namespace mx {

std::string ExplanationAddress(const std::string& base, std::int32_t explain_id) {
    return base + "/tiku/" + NumberText(explain_id) + ".html";
}

bool IsWebExplainBase(const std::string& base) {
    return IsWebAddress(ExplanationAddress(base, 1));
}

}  // namespace mx
