#pragma once
// The window layer's side of the engine's ExamViews: the question view and the
// answer sheet view of the window 考试.
#include "engine/program.h"

namespace mx {

class WindowViews final : public ExamViews {
  public:
    explicit WindowViews(Program& program) : program_(program) {}

    void ShowQuestion(std::int32_t position) override;
    void RestoreSelection(std::int32_t number) override;
    void ApplyModeLayout() override;
    void ShowVerdict(std::int32_t position) override;
    void FocusSheetButton(tk::ControlRef target) override;
    void ApplySheetLook(tk::ControlRef button, SheetLook look) override;

  private:
    Program& program_;
};

}  // namespace mx
