#include "engine/program.h"

#include <algorithm>
#include <utility>

namespace mx {

Program::Program(const Clock& clock_in, RandomSource& random_in, std::string directory_in,
                 std::string explain_base_in)
    : clock(clock_in),
      random(random_in),
      directory(std::move(directory_in)),
      explain_base(std::move(explain_base_in)) {
    // A failed query is the one database failure the user gets to see.
    记录集1.SetErrorBox([this](const db::DbError& error, const std::string& sql) {
        if (view != nullptr)
            view->ShowDatabaseError(error, sql);
    });
}

std::int32_t PaperSize(const Program& program) {
    return program.记录集1.RecordCount();
}

std::int32_t ReachableSize(const Program& program) {
    return std::min(PaperSize(program), program.SheetSize);
}

std::string DefaultExplainBase() {
    return MOCKEXAM_EXPLAIN_BASE;
}

const std::string& ExplainBase(const Program& program) {
    // The bank's base is taken only when the addresses made from it are web pages: one
    // that would make a file:, smb: or relative address (a program or a file on this
    // computer) is refused, and the program's own site takes its place, so the button is
    // offered as for any bank.
    const std::string& bank = program.bank_explain_base;
    if (!bank.empty() && IsWebExplainBase(bank))
        return bank;
    return program.explain_base;
}

}  // namespace mx
