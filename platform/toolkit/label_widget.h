#pragma once
// A label as the form draws it: opaque, no border, no elision. One line, left-aligned
// and centred vertically, or wrapped at word boundaries from the top; what passes the
// edge is cut off.
#include <QColor>
#include <QString>
#include <QWidget>

namespace mx::tk {

class LabelWidget : public QWidget {
    Q_OBJECT

  public:
    explicit LabelWidget(QWidget* parent = nullptr);

    // Tells a screen reader of the new caption too: the countdown and the score change
    // while they are shown.
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }
    void SetTextColour(const QColor& colour);
    // An invalid colour means the palette's button face.
    void SetBackColour(const QColor& colour);
    void SetWraps(bool wraps);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    QColor text_colour_ = Qt::black;
    QColor back_colour_;
    bool wraps_ = false;
};

}  // namespace mx::tk
