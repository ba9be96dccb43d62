#include "toolkit/picture_box.h"

#include <QAccessible>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <utility>

#include "toolkit/accessible_controls.h"
#include "toolkit/picture_decode.h"

namespace mx::tk {

struct PictureBox::State {
    Picture picture;
    std::size_t frame = 0;
    int plays_done = 0;  // complete passes through an animation
    QTimer timer;
    // The current frame scaled for the current size, kept so that repaints without a
    // frame change do not scale again.
    QImage scaled;
    std::size_t scaled_frame = 0;
    QRect target;
};

namespace {

// Where a picture of `picture` size goes in `box`: own size when it fits, otherwise
// shrunk by the smaller ratio of the two sides; never enlarged; centred both ways.
QRect PlacePicture(QSize picture, QSize box) {
    int width = picture.width();
    int height = picture.height();
    if (width > box.width() || height > box.height()) {
        const double ratio = std::min(static_cast<double>(box.width()) / width,
                                      static_cast<double>(box.height()) / height);
        width = std::max(1, static_cast<int>(width * ratio));
        height = std::max(1, static_cast<int>(height * ratio));
    }
    return QRect((box.width() - width) / 2, (box.height() - height) / 2, width, height);
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), state_(std::make_unique<State>()) {
    InstallAccessibleControls();
    setAttribute(Qt::WA_OpaquePaintEvent);
    state_->timer.setSingleShot(true);
    connect(&state_->timer, &QTimer::timeout, this, [this] {
        State& s = *state_;
        const std::size_t count = s.picture.frames.size();
        if (count < 2) {
            return;
        }
        if (s.frame + 1 == count) {
            const int loops = s.picture.loop_count;
            if (loops >= 0 && s.plays_done >= loops) {
                return;  // the last frame stays
            }
            ++s.plays_done;
        }
        s.frame = (s.frame + 1) % count;
        s.timer.start(s.picture.frames[s.frame].delay_ms);
        update();
    });
}

PictureBox::~PictureBox() = default;

void PictureBox::SetImageBytes(const QByteArray& bytes) {
    State& s = *state_;
    const bool was_shown = !s.picture.frames.empty();
    s.timer.stop();
    s.picture = Picture{};
    s.frame = 0;
    s.plays_done = 0;
    s.scaled = QImage();
    // A picture that fails to decode leaves the box empty.
    DecodePicture(bytes, &s.picture, nullptr);
    if (s.picture.frames.size() > 1) {
        s.timer.start(s.picture.frames.front().delay_ms);
    }
    update();
    // A screen reader passes over an empty box (see accessible_controls.cpp): tell it when
    // a picture comes or goes.
    if (was_shown == s.picture.frames.empty()) {
        QAccessible::State changed;
        changed.invisible = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QRect PictureBox::PictureArea() const {
    const State& s = *state_;
    if (s.picture.frames.empty())
        return {};
    return PlacePicture(s.picture.frames[s.frame].image.size(), size());
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    State& s = *state_;
    if (s.picture.frames.empty()) {
        return;
    }
    const QImage& image = s.picture.frames[s.frame].image;
    const QRect target = PlacePicture(image.size(), size());
    if (target.size() == image.size()) {
        painter.drawImage(target.topLeft(), image);
        return;
    }
    if (s.scaled.isNull() || s.scaled_frame != s.frame || s.target != target) {
        s.scaled = image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        s.scaled_frame = s.frame;
        s.target = target;
    }
    painter.drawImage(target.topLeft(), s.scaled);
}

}  // namespace mx::tk
