#pragma once
// What a print job is asked for: how many papers, which pages beside them, the paper size
// and the date printed at the foot of every page.
#include <QDate>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/paper.h"

namespace mx::editor {

enum class PrintPageSize { A4, Letter };

struct PaperPrintOptions {
    int papers = 1;
    bool answer_sheet = false;  // a grid of numbers and boxes after each paper
    bool key = false;           // one answer key per paper, all of them after the papers
    PrintPageSize page_size = PrintPageSize::A4;
    // The first papers' seeds, in order; the papers past them take seeds drawn as the exam
    // draws them.
    std::vector<PaperSeeds> seeds;
    QDate date = QDate::currentDate();
};

// The most papers one job prints: enough for any exam hall, and a typing slip of a few
// zeros asks instead of running for an hour.
inline constexpr int kMostPapers = 1000;

// done of total units of work (papers, or questions for the whole bank); false cancels.
using PrintProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

}  // namespace mx::editor
