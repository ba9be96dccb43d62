#pragma once
// The top-level window: fixed size, caption and close button only, closed by Esc from
// any of its controls.
#include <QWidget>
#include <functional>

namespace mx::tk {

class TopWindow : public QWidget {
  public:
    explicit TopWindow(std::function<void()> on_closed);
    ~TopWindow() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> on_closed_;
};

}  // namespace mx::tk
