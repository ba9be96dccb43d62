#pragma once
// The config row as a form: the profile with what its paper draws against what the bank
// holds, the window title, when explanations start and where they are found.
#include <QDateTime>
#include <QWidget>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTimer;

namespace mx::editor {

class BankDocument;

class ConfigForm : public QWidget {
    Q_OBJECT
  public:
    explicit ConfigForm(BankDocument& document, QWidget* parent = nullptr);

    void CommitPending();

    QComboBox* ProfileField() const { return ksmode_; }
    QLabel* DrawsLabel() const { return draws_; }
    QLineEdit* TitleField() const { return title_; }
    QCheckBox* AlwaysField() const { return always_; }
    QDateTimeEdit* DateField() const { return date_; }
    QLineEdit* BaseField() const { return base_; }
    QLabel* MessageLabel() const { return message_; }

  private:
    void Load();
    void ShowDraws();
    void CommitProfile(int index);
    void CommitTitle();
    void CommitDate();
    void CommitBase();

    BankDocument& document_;
    QComboBox* ksmode_;
    QLabel* draws_;
    QLineEdit* title_;
    QCheckBox* always_;
    QDateTimeEdit* date_;
    QLineEdit* base_;
    QLabel* message_;
    QTimer* recount_;
};

// A DateTime cell (days since 1899-12-30) and back, to the second.
QDateTime DateTimeOfDays(double days);
double DaysOfDateTime(const QDateTime& when);

}  // namespace mx::editor
