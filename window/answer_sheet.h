#pragma once
// The colours of the answer sheet's looks; ExamWindow::ApplySheetLook and FocusSheetButton
// (answer_sheet.cpp) put them on the buttons.
#include <cstdint>

#include "engine/exam_view.h"

namespace mx {

struct LookColours {
    bool bold = false;
    std::int32_t text = 0;  // 0x00BBGGRR
    std::int32_t back = 0;
};

LookColours ColoursOf(SheetLook look);

}  // namespace mx
