#pragma once
// Qt's buttons keep their caption on one line; these draw the standard parts through the
// style and the caption themselves, broken at word boundaries when it is too wide.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace mx::tk {

class WrapPushButton : public QPushButton {
    Q_OBJECT

  public:
    explicit WrapPushButton(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class WrapCheckBox : public QCheckBox {
    Q_OBJECT

  public:
    explicit WrapCheckBox(QWidget* parent = nullptr);
    // Text from the top (options) or centred vertically (the one-line check box).
    void SetTextFromTop(bool from_top);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    bool from_top_ = false;
};

class WrapRadioButton : public QRadioButton {
    Q_OBJECT

  public:
    explicit WrapRadioButton(QWidget* parent = nullptr);
    void SetTextFromTop(bool from_top);
    // Runs when a click checks the button, before its clicked() signal: the window
    // unchecks its other radio buttons here, as all of them form one group.
    void SetOnClickChecked(std::function<void(WrapRadioButton*)> action);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;

  private:
    bool from_top_ = false;
    std::function<void(WrapRadioButton*)> on_click_checked_;
};

}  // namespace mx::tk
