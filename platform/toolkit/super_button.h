#pragma once
// The colourable button the toolkit draws itself: three colour pairs chosen by state,
// and a raised (3D edge) or flat (edge only under the mouse) look. The caption is the
// button's text, drawn as it stands, '&' included.
#include <QAbstractButton>
#include <QColor>

#include "toolkit/form_def.h"

namespace mx::tk {

struct ColourPair {
    QColor text = Qt::black;
    QColor back;  // invalid: the palette's button face
};

class SuperButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit SuperButton(SuperLook look, QWidget* parent = nullptr);

    SuperLook Look() const { return look_; }
    void SetNormal(const ColourPair& pair);
    void SetHover(const ColourPair& pair);
    void SetFocusPair(const ColourPair& pair);
    const ColourPair& Normal() const { return normal_; }
    // Replaces the normal pair by the palette's button colours while on.
    void SetSystemColours(bool on);

    enum class PairInUse { Normal, Hover, Focus };
    // Hover wins over focus: a button held down shows the hover pair even when focused.
    PairInUse CurrentPair() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    ColourPair Resolved(PairInUse which) const;
    void DrawRaisedEdge(QPainter& painter) const;
    void DrawFlatEdge(QPainter& painter) const;

    SuperLook look_;
    ColourPair normal_;
    ColourPair hover_;
    ColourPair focus_{Qt::white, QColor(0, 0, 255)};
    bool system_colours_ = false;
};

}  // namespace mx::tk
