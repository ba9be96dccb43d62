#pragma once
// Submission: scoring the paper, announcing the result, and the review that follows.
#include <cstdint>
#include <string>

#include "engine/score_rule.h"

namespace mx {

struct Program;

// "本次得分:" score "分".
std::string ScoreCaption(int score);
// The text of the result box, which depends on the pass mark.
std::string ResultMessage(int score);

void Submit(Program& program);
// Opens the address the explanation button holds when it is a web page; any other opens
// nothing.
void OpenExplanation(Program& program);

}  // namespace mx
