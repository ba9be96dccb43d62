#pragma once
// The one-line edit box. Its own font is put on when the box is first used: an empty box
// without the keyboard focus draws nothing in its font (the frame and the white base are
// the style's), and a font of its own costs a font engine while the window starts.
#include <QFont>
#include <QLineEdit>

namespace mx::tk {

class EditBox : public QLineEdit {
  public:
    explicit EditBox(QWidget* parent = nullptr);

    // The font for the text and the cursor; put on now when the box holds text or has
    // the focus, else as soon as it does.
    void SetTextFont(const QFont& font);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void PutOnTextFont();

    QFont text_font_;
    bool text_font_pending_ = false;
};

}  // namespace mx::tk
