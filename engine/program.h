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
#include "engine/explanation_address.h"
#include "engine/paper.h"
#include "engine/question_bank.h"
#include "toolkit/control_ref.h"

namespace mx::tk {
class Toolkit;
}

namespace mx {

// Values of Program::ExamMode.
constexpr std::int32_t kBeforeSetUp = 0;
constexpr std::int32_t kAnswering = 1;
constexpr std::int32_t kReviewing = 2;

// The looks a sheet button can take; the window layer owns their colours.
enum class SheetLook { Current, Answered, Unanswered, Right, Wrong, Plain };

struct Program;

// The question view and the answer sheet view, which the window layer implements.
// The engine's rules redraw only through these, so the engine never depends on the
// window layer.
class ExamViews {
  public:
    virtual ~ExamViews() = default;
    virtual void ShowQuestion(std::int32_t position) = 0;
    virtual void RestoreSelection(std::int32_t number) = 0;
    virtual void ApplyModeLayout() = 0;
    virtual void ShowVerdict(std::int32_t position) = 0;
    // Moves the highlight and with it CurrentQuestion.
    virtual void FocusSheetButton(tk::ControlRef target) = 0;
    virtual void ApplySheetLook(tk::ControlRef button, SheetLook look) = 0;
};

// The controls of the window 考试 that the code addresses by name (filled when the
// window has been created).
struct ExamControls {
    tk::ControlRef 考试;
    tk::ControlRef 问题标签;
    tk::ControlRef 单选框1;
    tk::ControlRef 图片框1;
    tk::ControlRef 选择框1;
    tk::ControlRef 查看题解;
    tk::ControlRef 答题状况;
    tk::ControlRef 正确答案;
    tk::ControlRef 对错;
    tk::ControlRef 标签时间;
    tk::ControlRef 标签1;
    tk::ControlRef 按钮正确;
    tk::ControlRef 按钮ABCD;
    tk::ControlRef 上一题;
    tk::ControlRef 下一题;
    tk::ControlRef 交卷;
    tk::ControlRef 重新出卷;
    tk::ControlRef 标签2;
    tk::ControlRef 编辑框1;
    tk::ControlRef 本次得分;
    tk::ControlRef 标签3;
    tk::ControlRef 自动下一题;
    tk::ControlRef 分组框1;
    tk::ControlRef 超级按钮1;
    tk::ControlRef 时钟1;
};

struct Program {
    // `directory` is where data.mdb and the folder picture are looked for, without a
    // trailing "/"; `explain_base` is the explanation site's address without a path.
    Program(tk::Toolkit& toolkit_in, const Clock& clock_in, RandomSource& random_in,
            std::string directory_in, std::string explain_base_in);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    tk::Toolkit& toolkit;
    const Clock& clock;
    RandomSource& random;
    std::string directory;
    std::string explain_base;
    // config.explainbase of the bank as LoadPaper read it; "" when the bank has none.
    std::string bank_explain_base;
    ExamViews* views = nullptr;  // set by the window layer before the window loads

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

    CheckedArray<tk::ControlRef> SheetButtons;
    CheckedArray<tk::ControlRef> OptionChecks;
    CheckedArray<tk::ControlRef> OptionRadios;
    CheckedArray<tk::ControlRef> LetterButtons;
    CheckedArray<tk::ControlRef> JudgeButtons;
    CheckedArray<AnswerCode> Answers;

    db::Connection 数据库连接1;
    db::RecordSet 记录集1;

    ExamControls controls;
};

// The number of questions of the paper: the record set's row count, read afresh
// each time (-1 when no result is open).
std::int32_t PaperSize(const Program& program);

// The number of questions the user can reach: the paper's, but never past the answer
// sheet that set-up built. A bank replaced between papers can bring a longer paper than
// the sheet has buttons (a "km1" paper on a sheet of fifty); the questions past the sheet
// are treated as those past the end of a short paper: nothing leads to them and nothing
// scores them.
std::int32_t ReachableSize(const Program& program);

// The address of the explanation site this build was configured with.
std::string DefaultExplainBase();
// The base the explanation pages are addressed from: the bank's own when it names one
// that makes web addresses (IsWebExplainBase), else the program's.
const std::string& ExplainBase(const Program& program);

}  // namespace mx
