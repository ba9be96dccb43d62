#pragma once
// The picture box: shows an image given as a file's bytes, recognised by its
// leading bytes only (JPEG, BMP, ICO, CUR, GIF, 8-bit and 1-bit PCX), scaled down
// to fit and centred, animated GIFs playing. Anything else shows nothing.
#include <QByteArray>
#include <QWidget>
#include <memory>

namespace mx::tk {

class PictureBox : public QWidget {
    Q_OBJECT

  public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Empty bytes clear the picture. Never throws; bad data shows nothing. The bytes are
    // decoded at once and not kept: only the decoded frames stay while they are shown.
    void SetImageBytes(const QByteArray& bytes);
    // Where the current frame is drawn inside the box; empty while no picture is shown.
    QRect PictureArea() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mx::tk
