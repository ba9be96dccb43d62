/*
 * Builds the pieces PageWriter lays out for printouts; each Piece is a height plus an optional
 * draw callback that receives the painter and the piece's top-left point. QuestionPieces chains
 * the title lines, with the label drawn into the first one, an optional picture piece and the
 * option pieces, which OptionPieces lays out in 4, 2 or 1 columns. The draw lambdas capture fonts,
 * metrics, sizes and text by value, so pieces stay drawable after the builders return.
 */
#include "print_blocks.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>

#include "engine/question_bank.h"

namespace mx::editor {

// Moves `from`'s pieces onto the end of `to`, keeping their order.
void Append(std::vector<Piece>& to, std::vector<Piece> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// An empty draw paints nothing; the piece only takes up `height`.
Piece Gap(double height) {
    return Piece{height, {}};
}

Piece Rule(double width, double height) {
    return Piece{height, [width, height](QPainter& painter, QPointF at) {
                     painter.save();
                     painter.setPen(QPen(QColor(120, 120, 120), height / 12));
                     painter.drawLine(at + QPointF(0, height / 2), at + QPointF(width, height / 2));
                     painter.restore();
                 }};
}

// Lines split at QChar::LineSeparator after PrintableText; a line wider than the column goes to
// TextPieces from the left edge so it wraps instead of overflowing, while a line that fits is
// offset by half the spare width, e.g. 150 for an advance of 100 in a width of 400.
std::vector<Piece> CentredText(const QString& text, const QFont& font, QPaintDevice* device,
                               double width, const QColor& colour) {
    std::vector<Piece> pieces;
    const QFontMetricsF metrics(font, device);
    for (const QString& line : PrintableText(text).split(QChar::LineSeparator)) {
        const double advance = metrics.horizontalAdvance(line);
        if (advance > width) {
            Append(pieces, TextPieces(line, font, device, 0, width, colour));
            continue;
        }
        pieces.push_back(Piece{metrics.height(), [=](QPainter& painter, QPointF at) {
                                   painter.setFont(font);
                                   painter.setPen(colour);
                                   painter.drawText(
                                       at + QPointF((width - advance) / 2, metrics.ascent()), line);
                               }});
    }
    return pieces;
}

// save and restore keep this pen and brush from leaking into later drawing; the outline is one
// twelfth of `side`.
void DrawBox(QPainter& painter, QPointF at, double side, bool filled) {
    painter.save();
    painter.setPen(QPen(Qt::black, side / 12));
    painter.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    painter.drawRect(QRectF(at, QSizeF(side, side)));
    painter.restore();
}

namespace {

// One printed choice: its full label and whether the answer names it, which decides whether its
// box may be filled.
struct Option {
    QString label;
    bool right = false;
};

// A true/false question gets 正确, right when the answer is 1, and 错误, right when it is 2. Other
// questions read items 0 to 3, so `items` must hold at least four; an empty item is dropped unless
// all four are empty (then all are shown) or the answer names it, passed as the 1-based option
// number.
std::vector<Option> OptionsOf(const PrintQuestion& question) {
    std::vector<Option> options;
    if (question.type == kTrueFalse) {
        options.push_back({QStringLiteral("正确"), question.answer == 1});
        options.push_back({QStringLiteral("错误"), question.answer == 2});
        return options;
    }
    const bool all_empty = std::all_of(question.items.begin(), question.items.end(),
                                       [](const QString& item) { return item.isEmpty(); });
    for (int k = 0; k < 4; ++k) {
        const bool right = AnswerNamesOption(question.answer, k + 1);
        const QString& item = question.items[static_cast<std::size_t>(k)];
        if (item.isEmpty() && !all_empty && !right)
            continue;
        options.push_back({QString::fromLatin1(kOptionLetters[static_cast<std::size_t>(k)]) +
                               QStringLiteral(". ") + item,
                           right});
    }
    return options;
}

// The options in 4, 2 or 1 columns: as many as let every option's one line fit its cell.
std::vector<Piece> OptionPieces(PageWriter& writer, const std::vector<Option>& options, double x,
                                bool fill_right) {
    const QFont& font = writer.Fonts().body;
    QPaintDevice* device = writer.Device();
    const QFontMetricsF metrics(font, device);
    // The box is 80% of the ascent, and box_width adds two spaces' advance so each label starts
    // clear of its box.
    const double side = metrics.ascent() * 0.8;
    const double box_width = side + metrics.horizontalAdvance(QStringLiteral("  "));
    const double width = writer.Width() - x;
    std::vector<QString> labels;
    double widest = 0;
    bool one_line = true;
    for (const Option& option : options) {
        labels.push_back(PrintableText(option.label));
        one_line = one_line && !labels.back().contains(QChar::LineSeparator);
        widest = std::max(widest, metrics.horizontalAdvance(labels.back()));
    }
    // Four columns are tried, then two; one is chosen only when no label has a line break and box,
    // widest label and two average character widths fit in one cell. With width 600, box_width 20,
    // widest 90 and average 5: 20 + 90 + 10 = 120 ≤ 150, so four columns.
    int columns = 1;
    for (const int candidate : {4, 2}) {
        if (one_line && box_width + widest + metrics.averageCharWidth() * 2 <= width / candidate) {
            columns = candidate;
            break;
        }
    }
    std::vector<Piece> pieces;
    // Sets the box below the line top by three quarters of the leftover ascent; ascent 10 gives
    // side 8 and a gap of 1.5.
    const double top_gap = (metrics.ascent() - side) * 0.75;
    if (columns > 1) {
        const double cell = width / columns;
        // Each piece is one row of up to `columns` options, so the last row may be short; option k
        // of a row is drawn at x plus k cells.
        for (std::size_t first = 0; first < options.size();
             first += static_cast<std::size_t>(columns)) {
            std::vector<std::pair<QString, bool>> row;
            for (std::size_t k = first;
                 k < options.size() && k < first + static_cast<std::size_t>(columns); ++k)
                row.emplace_back(labels[k], fill_right && options[k].right);
            pieces.push_back(Piece{
                metrics.height(), [=](QPainter& painter, QPointF at) {
                    painter.setFont(font);
                    for (std::size_t k = 0; k < row.size(); ++k) {
                        const QPointF cell_at = at + QPointF(x + cell * static_cast<double>(k), 0);
                        DrawBox(painter, cell_at + QPointF(0, top_gap), side, row[k].second);
                        painter.setPen(Qt::black);
                        painter.drawText(cell_at + QPointF(box_width, metrics.ascent()),
                                         row[k].first);
                    }
                }});
        }
        return pieces;
    }
    // In one column each label wraps after its box through TextPieces, and the box is drawn inside
    // the first line's piece; an empty label gets a one-line Gap so its box still has a line to
    // sit on.
    for (std::size_t k = 0; k < options.size(); ++k) {
        std::vector<Piece> lines =
            TextPieces(options[k].label, font, device, x + box_width, width - box_width);
        if (lines.empty())
            lines.push_back(Gap(metrics.height()));
        const bool filled = fill_right && options[k].right;
        // The first line's own drawing is kept and called after the box; it is empty when that
        // line is a Gap.
        auto text = lines.front().draw;
        lines.front().draw = [=](QPainter& painter, QPointF at) {
            DrawBox(painter, at + QPointF(x, top_gap), side, filled);
            if (text)
                text(painter, at);
        };
        Append(pieces, std::move(lines));
    }
    return pieces;
}

}  // namespace

std::vector<Piece> QuestionPieces(PageWriter& writer, const PrintQuestion& question,
                                  const QuestionLook& look, PrintPictures& pictures,
                                  PictureState* picture_state) {
    const QFont& font = writer.Fonts().body;
    QPaintDevice* device = writer.Device();
    const QFontMetricsF metrics(font, device);
    // The indent is the wider of "100." and the label, plus one average character, so numbers up
    // to three digits and the label hang to the left of the text.
    const double indent = std::max(metrics.horizontalAdvance(QStringLiteral("100.")),
                                   metrics.horizontalAdvance(look.label)) +
                          metrics.averageCharWidth();
    const double width = writer.Width() - indent;

    std::vector<Piece> pieces = TextPieces(question.title, font, device, indent, width);
    // An empty title still yields one line, so the label has a piece to be drawn in.
    if (pieces.empty())
        pieces.push_back(Gap(metrics.height()));
    auto text = pieces.front().draw;
    const QString label = look.label;
    pieces.front().draw = [=](QPainter& painter, QPointF at) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(0, metrics.ascent()), label);
        if (text)
            text(painter, at);
    };

    const double dpi = device->logicalDpiY();
    // The picture is fitted to the text column's width and to the lesser of look.picture_height
    // and 80% of the body height, so one picture cannot fill a whole page.
    const PrintPicture picture =
        pictures.Get(question.picture, dpi,
                     QSizeF(width, std::min(look.picture_height, writer.BodyHeight() * 0.8)));
    // The state is reported whether or not the picture is shown, so callers can tell why one is
    // missing.
    if (picture_state != nullptr)
        *picture_state = picture.state;
    // Only a shown picture takes space, with 1.5 mm above and below it.
    if (picture.state == PictureState::Shown) {
        const double gap = writer.Mm(1.5);
        const QImage image = picture.image;
        const QSizeF size = picture.size;
        pieces.push_back(Piece{size.height() + 2 * gap, [=](QPainter& painter, QPointF at) {
                                   painter.drawImage(QRectF(at + QPointF(indent, gap), size),
                                                     image);
                               }});
    }
    Append(pieces, OptionPieces(writer, OptionsOf(question), indent, look.fill_right_boxes));
    return pieces;
}

}  // namespace mx::editor
