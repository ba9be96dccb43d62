#include "engine/program.h"

#include <algorithm>
#include <utility>

#include "core/number_text.h"
#include "toolkit/toolkit.h"

namespace mx {

Program::Program(tk::Toolkit& toolkit_in, const Clock& clock_in, RandomSource& random_in,
                 std::string directory_in, std::string explain_base_in)
    : toolkit(toolkit_in),
      clock(clock_in),
      random(random_in),
      directory(std::move(directory_in)),
      explain_base(std::move(explain_base_in)) {
    // A failed query is the one database failure the user gets to see.
    记录集1.SetErrorBox([&box_owner = toolkit](const std::string& description) {
        box_owner.ShowSystemMessage(description);
    });
}

std::int32_t PaperSize(const Program& program) {
    return program.记录集1.RecordCount();
}

std::int32_t ReachableSize(const Program& program) {
    // The sheet is built from button 1 on, in one piece.
    std::int32_t built = 0;
    while (built < program.SheetButtons.Count() && !program.SheetButtons[built].IsEmpty())
        ++built;
    return std::min(PaperSize(program), built);
}

std::string DefaultExplainBase() {
    return MOCKEXAM_EXPLAIN_BASE;
}

const std::string& ExplainBase(const Program& program) {
    return program.bank_explain_base.empty() ? program.explain_base : program.bank_explain_base;
}

std::string ExplanationAddress(const std::string& base, std::int32_t explain_id) {
    return base + "/tiku/" + NumberText(explain_id) + ".html";
}

}  // namespace mx
