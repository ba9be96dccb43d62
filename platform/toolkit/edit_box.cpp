#include "toolkit/edit_box.h"

namespace mx::tk {

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    // Connected first, so the font is on before anyone else hears of the new text.
    connect(this, &QLineEdit::textChanged, this, [this] { PutOnTextFont(); });
}

void EditBox::SetTextFont(const QFont& font) {
    text_font_ = font;
    text_font_pending_ = true;
    if (!text().isEmpty() || hasFocus())
        PutOnTextFont();
}

void EditBox::focusInEvent(QFocusEvent* event) {
    PutOnTextFont();
    QLineEdit::focusInEvent(event);
}

void EditBox::PutOnTextFont() {
    if (!text_font_pending_)
        return;
    text_font_pending_ = false;
    if (font() != text_font_)
        setFont(text_font_);
}

}  // namespace mx::tk
