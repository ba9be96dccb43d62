#pragma once
// The blocks that printouts are made of, as pieces for PageWriter: headings, a question with
// its number, text, picture and options with a box to mark each, gaps and rules.
#include <QColor>
#include <QString>

#include <vector>

#include "page_writer.h"
#include "print_pictures.h"
#include "print_questions.h"

namespace mx::editor {

void Append(std::vector<Piece>& to, std::vector<Piece> from);

// Empty space of `height`.
Piece Gap(double height);
// A thin line across the text column, with half `height` above and below.
Piece Rule(double width, double height);

// Each line of `text` centred across the text column.
std::vector<Piece> CentredText(const QString& text, const QFont& font, QPaintDevice* device,
                               double width, const QColor& colour = Qt::black);

struct QuestionLook {
    QString label;                  // "12." on a paper, "id 17" on the proofreading copy
    bool fill_right_boxes = false;  // the proofreading copy marks the right options
    double picture_height = 0;      // the tallest a picture is drawn, in device units
};

// A question: the label hanging at the left of its text, the picture under the text (or,
// when it is not shown, `picture_state` says why), then the options, each with a box: 正确
// and 错误 for a true/false question, A to D for the others (empty options left out, unless
// all are empty or the answer names them).
std::vector<Piece> QuestionPieces(PageWriter& writer, const PrintQuestion& question,
                                  const QuestionLook& look, PrintPictures& pictures,
                                  PictureState* picture_state = nullptr);

// A box of `side` whose top left corner is at `at`, filled when `filled`.
void DrawBox(QPainter& painter, QPointF at, double side, bool filled = false);

}  // namespace mx::editor
