#include "toolkit/picture_box.h"

#include <QPainter>

namespace mx::tk {

struct PictureBox::State {};

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), state_(std::make_unique<State>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

void PictureBox::SetImageBytes(const QByteArray& bytes) {
    bytes_ = bytes;
    update();
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

}  // namespace mx::tk
