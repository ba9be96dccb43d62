/*
 * Lays out printouts on a paged device. PageWriter owns a QPainter on the device and keeps y_, the
 * next free height measured down from the top of the page body. It starts a new page when pieces
 * do not fit, and draws each page's footer (label, page number, date) just before the device moves
 * on. Text becomes Pieces one laid-out line at a time, so PlaceTogether can keep lines whole. The
 * page size must be applied before a writer is made, and Finish, called directly or by the
 * destructor, draws the last footer and ends the painting.
 */
#include "page_writer.h"

#include <QPagedPaintDevice>
#include <QTextLayout>

#include <algorithm>

namespace mx::editor {

// Each font is rebuilt for the device with QFont(font, device), so point sizes are resolved at the
// device's resolution and not the screen's.
PrintFonts MakePrintFonts(QPaintDevice* device) {
    const auto make = [device](double points, bool bold) {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPointSizeF(points);
        font.setBold(bold);
        // Hinting moves glyphs to a screen's pixel grid, which paper has not.
        font.setHintingPreference(QFont::PreferNoHinting);
        // Shaped Latin runs take glyphs that the font's character map does not lead to, and
        // the PDF's text (copying, searching, pdftotext) then loses them ("km1" reads "km").
        // Text that needs shaping (Arabic, say) is still shaped.
        font.setStyleStrategy(QFont::PreferNoShaping);
        font.setKerning(false);
        return QFont(font, device);
    };
    // Sizes in points, in PrintFonts order: title 16 bold, heading 11.5 bold, body 10.5, small 8.
    return PrintFonts{make(16, true), make(11.5, true), make(10.5, false), make(8, false)};
}

// The footer takes one small-font line at the very bottom of the device area, and the body stops 4
// mm above it; at 1200 dpi that gap is 4 × 1200 / 25.4 ≈ 189 device units.
PageWriter::PageWriter(QPagedPaintDevice& device, QDate date) : device_(device), date_(date) {
    painter_.begin(&device_);
    fonts_ = MakePrintFonts(&device_);
    // The device's own size is the page less its margins, with the painter's origin at the
    // margins' top left corner.
    left_ = 0;
    width_ = device_.width();
    top_ = 0;
    const QFontMetricsF footer(fonts_.small, &device_);
    footer_y_ = device_.height() - footer.height();
    bottom_ = footer_y_ - Mm(4);
    y_ = top_;
}

PageWriter::~PageWriter() {
    if (!finished_)
        Finish();
}

bool PageWriter::IsActive() const {
    return painter_.isActive();
}

QPaintDevice* PageWriter::Device() const {
    return &device_;
}

// Converts with the vertical logical DPI: 25.4 mm on a 600 dpi device is 600 units.
double PageWriter::Mm(double millimetres) const {
    return millimetres * device_.logicalDpiY() / 25.4;
}

// save and restore keep the caller's font and pen. The label is drawn at the left, the page number
// centred by its own width, and the ISO date ends flush with the right edge of the text column.
void PageWriter::DrawFooter() {
    painter_.save();
    painter_.setFont(fonts_.small);
    painter_.setPen(QColor(90, 90, 90));
    const QFontMetricsF metrics(fonts_.small, &device_);
    const double baseline = footer_y_ + metrics.ascent();
    painter_.drawText(QPointF(left_, baseline), footer_label_);
    const QString page = QStringLiteral("第 %1 页").arg(page_);
    painter_.drawText(QPointF(left_ + (width_ - metrics.horizontalAdvance(page)) / 2, baseline),
                      page);
    const QString date = date_.toString(Qt::ISODate);
    painter_.drawText(QPointF(left_ + width_ - metrics.horizontalAdvance(date), baseline), date);
    painter_.restore();
}

// An empty page is never ended, so repeated calls, and a part that starts on a fresh page, make no
// blank pages. The footer is drawn before newPage because afterwards the painter draws on the next
// page.
void PageWriter::NewPage() {
    if (AtPageTop())
        return;
    DrawFooter();
    device_.newPage();
    ++page_;
    y_ = top_;
}

// Clamped at bottom_, so a gap near the end of a page never moves y_ past the body and never
// starts a page on its own.
void PageWriter::Skip(double height) {
    y_ = std::min(y_ + height, bottom_);
}

// Example: a body of 1000, room 300 and two pieces of 200 give a total of 400, which fits a page
// but not the room, so both go to a new page. With a total of 1500 there is no early break; each
// piece starts a new page only when it does not fit in what is left. Pieces without a draw
// function, such as gaps, only take height.
void PageWriter::PlaceTogether(const std::vector<Piece>& pieces) {
    double total = 0;
    for (const Piece& piece : pieces)
        total += piece.height;
    if (total > Room() && total <= BodyHeight())
        NewPage();
    for (const Piece& piece : pieces) {
        if (piece.height > Room())
            NewPage();
        if (piece.draw)
            piece.draw(painter_, QPointF(left_, y_));
        y_ += piece.height;
    }
}

// finished_ is set before anything else, so the destructor never finishes a second time. Without
// an active painter there is nothing to end and no footer is drawn.
bool PageWriter::Finish() {
    if (finished_)
        return IsActive();
    finished_ = true;
    if (!painter_.isActive())
        return false;
    DrawFooter();
    return painter_.end();
}

// Example: "a\r\nb\tc" becomes "a", a line separator, "b c": a \r directly before \n is dropped,
// so a CRLF pair makes one break. A lone \r or \n, or a paragraph separator, also makes one break.
QString PrintableText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;  // the \n that follows makes the one break
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator)
            out += QChar::LineSeparator;
        else if (c == u'\t')
            out += u' ';
        else if (c.category() == QChar::Other_Control)
            out += QChar::ReplacementCharacter;
        else
            out += c;
    }
    return out;
}

namespace {

// Every line is given the width and the position (0, 0); the Piece that draws the line supplies
// its real place on the page. Lines are created until createLine fails, which happens once all the
// text has been placed.
std::shared_ptr<QTextLayout> LayOutText(const QString& text, const QFont& font,
                                        QPaintDevice* device, double width) {
    auto layout = std::make_shared<QTextLayout>(PrintableText(text), font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

}  // namespace

// Each piece holds the shared layout in its closure, so the layout lives until the last piece is
// drawn or dropped. The height of a piece is its line's height, and x is added to the point
// PlaceTogether passes, so the same lines can be indented.
std::vector<Piece> TextPieces(const QString& text, const QFont& font, QPaintDevice* device,
                              double x, double width, const QColor& colour) {
    const std::shared_ptr<QTextLayout> layout = LayOutText(text, font, device, width);
    std::vector<Piece> pieces;
    for (int index = 0; index < layout->lineCount(); ++index) {
        pieces.push_back(Piece{layout->lineAt(index).height(),
                               [layout, index, x, colour](QPainter& painter, QPointF at) {
                                   painter.setPen(colour);
                                   layout->lineAt(index).draw(&painter, at + QPointF(x, 0));
                               }});
    }
    return pieces;
}

// Slices the text after PrintableText, with the same breaking as TextPieces for the same font,
// device and width.
QStringList TextLines(const QString& text, const QFont& font, QPaintDevice* device, double width) {
    const std::shared_ptr<QTextLayout> layout = LayOutText(text, font, device, width);
    QStringList lines;
    for (int index = 0; index < layout->lineCount(); ++index) {
        const QTextLine line = layout->lineAt(index);
        lines.append(layout->text().mid(line.textStart(), line.textLength()));
    }
    return lines;
}

}  // namespace mx::editor

namespace mx::editor {

// Any size other than Letter gives A4; the 15 mm margins are set the same on all four sides.
void ApplyPageSize(QPagedPaintDevice& device, PrintPageSize size) {
    const QPageSize page(size == PrintPageSize::Letter ? QPageSize::Letter : QPageSize::A4);
    device.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
}

}  // namespace mx::editor
