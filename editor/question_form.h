#pragma once
// The selected question as a form: each field is written to the document when its edit is
// finished (focus leaves it, Enter, a click on an answer), as one undo step.
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace mx::editor {

class BankDocument;

class QuestionForm : public QWidget {
    Q_OBJECT
  public:
    explicit QuestionForm(BankDocument& document, QWidget* parent = nullptr);

    // -1 shows no question (the form is disabled). Pending edits of the row shown so far are
    // written first.
    void ShowRow(int row);
    int Row() const { return row_; }
    // Writes the edit still open in a field (the window calls it before saving).
    void CommitPending();
    // Forgets the question shown, without writing its fields: the document changed under
    // them as a whole.
    void DropEdits() { row_ = -1; }
    // Where pictures are looked for and copied to; empty for a bank never saved.
    void SetPictureFolder(std::filesystem::path folder);
    // Copies the file into the picture folder and names it in the question.
    bool ChoosePictureFile(const QString& path);

    // The fields, for the window's tab order and the tests.
    QSpinBox* IdField() const { return id_; }
    QComboBox* TypeField() const { return type_; }
    QPlainTextEdit* TextField() const { return text_; }
    QLineEdit* OptionField(int i) const { return options_[static_cast<std::size_t>(i)]; }
    QRadioButton* AnswerRadio(int i) const { return radios_[static_cast<std::size_t>(i)]; }
    QCheckBox* AnswerCheck(int i) const { return checks_[static_cast<std::size_t>(i)]; }
    QLineEdit* PictureField() const { return picture_; }
    QLineEdit* ExplainField() const { return explain_; }
    QLabel* PictureView() const { return picture_view_; }
    QLabel* MessageLabel() const { return message_; }

  private:
    // The form's rows, added top to bottom.
    void AddIdAndType(QFormLayout* form);
    void AddText(QFormLayout* form);
    void AddOptions(QFormLayout* form);
    void AddAnswers(QFormLayout* form);
    void AddPicture(QFormLayout* form);
    void AddExplanation(QFormLayout* form);
    void AddMessage(QFormLayout* form);
    void FollowDocument();
    void Load();
    void ShowAnswerKind(std::int64_t type);
    void ShowPicture();
    void CommitId();
    void CommitType(int index);
    void CommitText();
    void CommitOption(int option);
    void CommitAnswer(std::int64_t code);
    void CommitPicture(const QString& name);
    void CommitExplain();
    void FillTrueFalse();
    void ChoosePicture();
    bool eventFilter(QObject* watched, QEvent* event) override;

    BankDocument& document_;
    int row_ = -1;
    std::filesystem::path picture_folder_;
    QSpinBox* id_;
    QComboBox* type_;
    QPlainTextEdit* text_;
    std::array<QLineEdit*, 4> options_{};
    std::array<QLabel*, 4> option_labels_{};
    QPushButton* fill_true_false_;
    QButtonGroup* radio_group_;
    std::array<QRadioButton*, 4> radios_{};
    std::array<QCheckBox*, 4> checks_{};
    QLineEdit* picture_;
    QPushButton* choose_picture_;
    QPushButton* remove_picture_;
    QLabel* picture_view_;
    QLineEdit* explain_;
    QLabel* message_;
};

// Whether `code` is an answer a question of `type` can hold: 1 or 2 for true/false, 1..4
// for single choice, ascending digits 1..4 for multiple choice.
bool AnswerFitsType(std::int64_t type, std::int64_t code);

}  // namespace mx::editor
