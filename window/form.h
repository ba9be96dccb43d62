#pragma once
// The exam window `考试` as it stands when its creation event starts: every control with its
// kind, place, size, caption, visibility, focus, font, colours and text layout.
#include "toolkit/form_def.h"

namespace mx {

// Outer size, frame and title bar included.
constexpr int kExamWindowWidth = 816;
constexpr int kExamWindowHeight = 538;

tk::WindowSpec ExamWindowForm();

}  // namespace mx
