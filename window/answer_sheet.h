#pragma once
// The answer sheet: the looks of its numbered buttons and the highlight that marks
// the question on screen.
#include <cstdint>

#include "engine/program.h"
#include "toolkit/control_ref.h"

namespace mx {

struct LookColours {
    bool bold = false;
    std::int32_t text = 0;  // 0x00BBGGRR
    std::int32_t back = 0;
};

LookColours ColoursOf(SheetLook look);

// Writes use-system-colours off, bold, text colour and background, in that order.
void ApplySheetLook(Program& program, tk::ControlRef button, SheetLook look);

// Re-marks the button of the question being left, then highlights `target` and makes
// its question current.
void FocusSheetButton(Program& program, tk::ControlRef target);

}  // namespace mx
