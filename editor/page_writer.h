#pragma once
// Pages on a paged device (a PDF writer or a printer), filled from the top down by blocks
// that are kept whole on one page where they fit. Each page is finished (its footer drawn)
// and handed to the device before the next one starts, so a job of any length holds one
// page at a time.
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "print_options.h"

class QPagedPaintDevice;

namespace mx::editor {

// A part of a block that is never cut: a line of text, a picture, a row of options. It is
// drawn with its top left corner at `at`, in device units.
struct Piece {
    double height = 0;
    std::function<void(QPainter& painter, QPointF at)> draw;
};

// The fonts of a printout, made for the device so that sizes are true points on paper.
struct PrintFonts {
    QFont title;    // the paper's heading
    QFont heading;  // a section's heading ("一、判断题")
    QFont body;     // questions and options
    QFont small;    // seeds, footers, notes
};

// Noto Sans CJK SC names the Chinese shapes (in a C locale Qt would fall back to the Japanese
// ones) and has every character of GB 18030's common set.
PrintFonts MakePrintFonts(QPaintDevice* device);

class PageWriter {
  public:
    // Starts painting on the device as its page layout stands (ApplyPageSize).
    PageWriter(QPagedPaintDevice& device, QDate date);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // False when the device could not be painted on (a printer that went away, a file
    // that cannot be written).
    bool IsActive() const;

    QPainter& Painter() { return painter_; }
    QPaintDevice* Device() const;
    const PrintFonts& Fonts() const { return fonts_; }
    double Mm(double millimetres) const;
    double Left() const { return left_; }
    double Width() const { return width_; }
    // The height of a page's body: what one page can hold.
    double BodyHeight() const { return bottom_ - top_; }
    double Room() const { return bottom_ - y_; }
    bool AtPageTop() const { return y_ <= top_; }

    // The text at the left of each following page's footer ("试卷 2", "答案 2").
    void SetFooterLabel(const QString& label) { footer_label_ = label; }
    // Finishes this page and starts a new one (nothing when the page is still empty).
    void NewPage();
    // Moves down by `height` (a gap); no new page is started for it.
    void Skip(double height);
    // The pieces on one page when they fit in a page's body (after a new page, if they do not
    // fit in what is left of this one); when even a whole page is too short, they run on over
    // as many pages as they need, each piece whole.
    void PlaceTogether(const std::vector<Piece>& pieces);
    // Ends the last page and the painting; false when the device failed.
    bool Finish();

    int PageNumber() const { return page_; }

  private:
    void DrawFooter();

    QPagedPaintDevice& device_;
    QPainter painter_;
    PrintFonts fonts_;
    QDate date_;
    QString footer_label_;
    double left_ = 0, width_ = 0, top_ = 0, bottom_ = 0, footer_y_ = 0;
    double y_ = 0;
    int page_ = 1;
    bool finished_ = false;
};

// Pieces for text laid out in `width` from `x` (relative to the page's left edge of the
// text column), Chinese broken by the Unicode line-breaking rules: no character is cut
// and no closing punctuation starts a line; a run without a break (a long address) is cut
// where it must. Line breaks in the text are kept.
std::vector<Piece> TextPieces(const QString& text, const QFont& font, QPaintDevice* device,
                              double x, double width, const QColor& colour = Qt::black);

// The lines TextPieces makes of `text`, each as the text it shows.
QStringList TextLines(const QString& text, const QFont& font, QPaintDevice* device, double width);

// The text as printable: line breaks of any kind become line separators and other control
// characters the replacement character, so that nothing in a bank's text is drawn as nothing.
QString PrintableText(const QString& text);

}  // namespace mx::editor

namespace mx::editor {

// A4 or Letter, portrait, with 15 mm margins; before painting starts.
void ApplyPageSize(QPagedPaintDevice& device, PrintPageSize size);

}  // namespace mx::editor
