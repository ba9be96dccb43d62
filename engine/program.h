#pragma once
// The whole state of one run of the exam program. Every procedure of the engine and
// the window takes the Program it works on, so a test can build a fresh one per case.
#include <cstdint>
#include <optional>
#include <string>

#include "core/checked_array.h"
#include "core/date_time.h"
#include "core/random_source.h"
#include "db/record_set.h"
#include "engine/exam_view.h"
#include "engine/explanation_address.h"
#include "engine/paper.h"
#include "engine/question_bank.h"

namespace mx {

// Values of Program::ExamMode.
constexpr std::int32_t kBeforeSetUp = 0;
constexpr std::int32_t kAnswering = 1;
constexpr std::int32_t kReviewing = 2;

struct Program {
    // `directory` is where data.mdb and the folder picture are looked for, without a
    // trailing "/"; `explain_base` is the explanation site's address without a path.
    Program(const Clock& clock_in, RandomSource& random_in, std::string directory_in,
            std::string explain_base_in);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const Clock& clock;
    RandomSource& random;
    std::string directory;
    std::string explain_base;
    // config.explainbase of the bank as LoadPaper read it; "" when the bank has none.
    std::string bank_explain_base;
    ExamView* view = nullptr;  // set by the window before it loads

    std::int32_t ExamMode = kBeforeSetUp;
    std::int32_t CurrentQuestion = 0;  // 1-based; 0 until the first question is focused
    std::int32_t CurrentType = kTrueFalse;
    std::int32_t ProfileCode = 0;
    DateTime Deadline = 0;
    // The clocks as LoadPaper read them when it fixed Deadline; empty until a paper with a
    // profile has been loaded. The countdown counts from here on the steady clock, so that
    // the clock being set or a daylight-saving change does not move the time left.
    std::optional<ClockReading> deadline_fixed_at;
    DateTime ExplainDate = 0;

    CheckedArray<AnswerCode> Answers;
    // The questions the answer sheet has buttons for, from 1 on: 0 until it is built.
    std::int32_t SheetSize = 0;

    db::Connection 数据库连接1;
    db::RecordSet 记录集1;
};

// The number of questions of the paper: the record set's row count, read afresh
// each time (-1 when no result is open).
std::int32_t PaperSize(const Program& program);

// The number of questions the user can reach: the paper's, but never past the answer
// sheet that set-up built (SheetSize). A bank replaced between papers can bring a longer
// paper than the sheet has buttons (a "km1" paper on a sheet of fifty); the questions past the
// sheet are treated as those past the end of a short paper: nothing leads to them and nothing
// scores them.
std::int32_t ReachableSize(const Program& program);

// The address of the explanation site this build was configured with.
std::string DefaultExplainBase();
// The base the explanation pages are addressed from: the bank's own when it names one
// that makes web addresses (IsWebExplainBase), else the program's.
const std::string& ExplainBase(const Program& program);

}  // namespace mx
