/*
 * Builds the editor's form for one question and keeps it in step with BankDocument in both
 * directions. ShowRow picks the row, first committing text still pending in the old one. Load
 * copies the row's cells into the widgets and blocks signals where setting a value would otherwise
 * fire a commit. Each Commit function compares its widget with the stored cell and calls
 * SetQuestionCells with a label only when they differ. FollowDocument keeps row_ on the same
 * question as rows are inserted, removed or reset, and reloads the form when that question
 * changes.
 */
#include "question_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>

#include "bank_document.h"
#include "cell_values.h"
#include "engine/question_bank.h"
#include "question_list_model.h"
#include "question_picture.h"

namespace mx::editor {
namespace {

// Entry i is the document field for option i, in the same order as options_, option_labels_,
// radios_ and checks_.
constexpr std::array<QuestionField, 4> kOptionFields = {QuestionField::A, QuestionField::B,
                                                        QuestionField::C, QuestionField::D};
const QString kTrue = QStringLiteral("正确");
const QString kFalse = QStringLiteral("错误");
// The preview is bounded to twice this wide and this high, so a 960x480 picture is shown at
// 480x240.
constexpr int kPreviewSide = 240;

// Skipping an identical setText keeps the cursor and selection in place when Load runs again.
void SetTextIfDifferent(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

}  // namespace

// A multiple-choice code is read as decimal digits, each from 1 to 4 and strictly rising. So 134
// fits, while 31, 113, 5 and -3 do not ('-' sorts below '1'). Types other than the three known
// ones never fit.
bool AnswerFitsType(std::int64_t type, std::int64_t code) {
    switch (type) {
        case kTrueFalse:
            return code == 1 || code == 2;
        case kSingleChoice:
            return code >= 1 && code <= 4;
        case kMultipleChoice: {
            const QString digits = QString::number(code);
            for (qsizetype i = 0; i < digits.size(); ++i)
                if (digits[i] < QChar('1') || digits[i] > QChar('4') ||
                    (i > 0 && digits[i] <= digits[i - 1]))
                    return false;
            return code > 0;
        }
        default:
            return false;
    }
}

QuestionForm::QuestionForm(BankDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setAccessibleName(tr("Question"));
    auto* form = new QFormLayout(this);
    AddIdAndType(form);
    AddText(form);
    AddOptions(form);
    AddAnswers(form);
    AddPicture(form);
    AddExplanation(form);
    AddMessage(form);
    connect(id_, &QSpinBox::editingFinished, this, &QuestionForm::CommitId);
    connect(type_, &QComboBox::activated, this, &QuestionForm::CommitType);
    FollowDocument();
    ShowRow(-1);
}

void QuestionForm::AddIdAndType(QFormLayout* form) {
    id_ = new QSpinBox(this);
    // Ids run from 1 to the largest 32-bit value. With keyboard tracking off, typing does not
    // change the value at each keystroke.
    id_->setRange(1, std::numeric_limits<std::int32_t>::max());
    id_->setAccessibleName(tr("Id"));
    id_->setKeyboardTracking(false);
    form->addRow(tr("&Id:"), id_);

    type_ = new QComboBox(this);
    for (std::int64_t type : {kTrueFalse, kSingleChoice, kMultipleChoice})
        type_->addItem(TypeName(type), QVariant::fromValue<qlonglong>(type));
    type_->setAccessibleName(tr("Type"));
    form->addRow(tr("&Type:"), type_);
}

void QuestionForm::AddText(QFormLayout* form) {
    text_ = new QPlainTextEdit(this);
    // Tab moves on to the next field, so that the form is walked with the keyboard.
    text_->setTabChangesFocus(true);
    text_->setAccessibleName(tr("Question text"));
    // QPlainTextEdit has no editingFinished signal, so eventFilter commits the text when the field
    // loses focus.
    text_->installEventFilter(this);
    form->addRow(tr("&Question:"), text_);
}

void QuestionForm::AddOptions(QFormLayout* form) {
    const std::array<QString, 4> option_names = {tr("Option A"), tr("Option B"), tr("Option C"),
                                                 tr("Option D")};
    const std::array<QString, 4> option_labels = {tr("&A:"), tr("&B:"), tr("&C:"), tr("&D:")};
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(this);
        field->setAccessibleName(option_names[static_cast<std::size_t>(i)]);
        // editingFinished fires on Return or on losing focus; i is captured by value, so each
        // field commits its own option.
        connect(field, &QLineEdit::editingFinished, this, [this, i] { CommitOption(i); });
        auto* label = new QLabel(option_labels[static_cast<std::size_t>(i)], this);
        label->setBuddy(field);
        form->addRow(label, field);
        options_[static_cast<std::size_t>(i)] = field;
        option_labels_[static_cast<std::size_t>(i)] = label;
    }
    // ShowAnswerKind shows this button only for true/false questions.
    fill_true_false_ = new QPushButton(tr("Fill in 正确 and 错误"), this);
    fill_true_false_->setAccessibleName(tr("Fill in 正确 and 错误 as the options"));
    connect(fill_true_false_, &QPushButton::clicked, this, &QuestionForm::FillTrueFalse);
    form->addRow(QString(), fill_true_false_);
}

// Radio buttons answer true/false and single-choice questions, check boxes multiple-choice
// ones; ShowAnswerKind shows those the question's type takes.
void QuestionForm::AddAnswers(QFormLayout* form) {
    auto* answers = new QWidget(this);
    auto* answer_row = new QHBoxLayout(answers);
    answer_row->setContentsMargins(0, 0, 0, 0);
    radio_group_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(answers);
        // Button ids 1 to 4 are the single-choice answer codes, so idClicked passes the code
        // straight to CommitAnswer. For true/false, 1 is 正确 and 2 is 错误.
        radio_group_->addButton(radio, i + 1);
        answer_row->addWidget(radio);
        radios_[static_cast<std::size_t>(i)] = radio;
    }
    for (int i = 0; i < 4; ++i) {
        auto* check = new QCheckBox(
            QString::fromLatin1(kOptionLetters[static_cast<std::size_t>(i)]), answers);
        check->setAccessibleName(
            tr("Answer %1").arg(QLatin1String(kOptionLetters[static_cast<std::size_t>(i)])));
        // The answer is rebuilt from all four boxes, not just the one clicked.
        connect(check, &QCheckBox::clicked, this, [this] {
            std::array<bool, 4> ticked{};
            for (std::size_t j = 0; j < 4; ++j)
                ticked[j] = checks_[j]->isChecked();
            CommitAnswer(ChecksToAnswer(ticked));
        });
        answer_row->addWidget(check);
        checks_[static_cast<std::size_t>(i)] = check;
    }
    answer_row->addStretch();
    connect(radio_group_, &QButtonGroup::idClicked, this, [this](int id) { CommitAnswer(id); });
    answers->setAccessibleName(tr("Answer"));
    auto* answer_label = new QLabel(tr("Ans&wer:"), this);
    // The label's mnemonic moves focus to the first radio button.
    answer_label->setBuddy(radios_[0]);
    form->addRow(answer_label, answers);
}

void QuestionForm::AddPicture(QFormLayout* form) {
    auto* picture_row = new QWidget(this);
    auto* picture_layout = new QHBoxLayout(picture_row);
    picture_layout->setContentsMargins(0, 0, 0, 0);
    picture_ = new QLineEdit(picture_row);
    picture_->setAccessibleName(tr("Picture file name"));
    connect(picture_, &QLineEdit::editingFinished, this,
            [this] { CommitPicture(picture_->text()); });
    choose_picture_ = new QPushButton(tr("C&hoose…"), picture_row);
    choose_picture_->setAccessibleName(tr("Choose a picture file"));
    connect(choose_picture_, &QPushButton::clicked, this, &QuestionForm::ChoosePicture);
    remove_picture_ = new QPushButton(tr("Remo&ve"), picture_row);
    remove_picture_->setAccessibleName(tr("Remove the picture from the question"));
    connect(remove_picture_, &QPushButton::clicked, this, [this] { CommitPicture({}); });
    picture_layout->addWidget(picture_, 1);
    picture_layout->addWidget(choose_picture_);
    picture_layout->addWidget(remove_picture_);
    auto* picture_label = new QLabel(tr("&Picture:"), this);
    picture_label->setBuddy(picture_);
    form->addRow(picture_label, picture_row);
    picture_view_ = new QLabel(this);
    picture_view_->setMinimumHeight(kPreviewSide / 2);
    picture_view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Word wrap lets the reason shown when a picture cannot load fit the form's width.
    picture_view_->setWordWrap(true);
    picture_view_->setAccessibleName(tr("Picture as the exam shows it"));
    form->addRow(QString(), picture_view_);
}

void QuestionForm::AddExplanation(QFormLayout* form) {
    explain_ = new QLineEdit(this);
    // Only digits within 0 to the largest 32-bit value can be typed, so CommitExplain's toLongLong
    // reads the number entered.
    explain_->setValidator(
        new QIntValidator(0, std::numeric_limits<std::int32_t>::max(), explain_));
    explain_->setAccessibleName(tr("Explanation id"));
    explain_->setPlaceholderText(tr("none"));
    connect(explain_, &QLineEdit::editingFinished, this, &QuestionForm::CommitExplain);
    form->addRow(tr("E&xplanation id:"), explain_);
}

void QuestionForm::AddMessage(QFormLayout* form) {
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setAccessibleName(tr("Message"));
    form->addRow(message_);
}

// The question shown is reloaded when the document changes it, and followed when rows
// before it come and go.
void QuestionForm::FollowDocument() {
    connect(&document_, &BankDocument::QuestionChanged, this, [this](int row) {
        // Only a change to the shown row reloads the form.
        if (row == row_)
            Load();
    });
    connect(&document_, &BankDocument::QuestionsReset, this, [this] {
        // After a reset, a row past the new end shows nothing. Otherwise the same row number is
        // reloaded, whichever question now holds it.
        if (row_ >= document_.QuestionCount())
            row_ = -1;
        Load();
    });
    // Rows added or taken away before the shown one (an undo, a delete in the list) move it;
    // the form follows its question, or shows none when that question is gone.
    connect(&document_, &BankDocument::QuestionsInserted, this, [this](int first, int last) {
        // Rows inserted at or before the shown one shift it by their count. For example, showing
        // row 5 and inserting rows 2..3 moves it to 7.
        if (row_ >= first) {
            row_ += last - first + 1;
            Load();
        }
    });
    connect(&document_, &BankDocument::QuestionsRemoved, this, [this](int first, int last) {
        // Rows removed after the shown one leave it alone. If the shown row lies in first..last,
        // it is gone and the form empties. If it lies past last, it moves up: showing 7 and
        // removing 2..3 gives 5.
        if (row_ < first)
            return;
        row_ = row_ > last ? row_ - (last - first + 1) : -1;
        Load();
    });
}

void QuestionForm::ShowRow(int row) {
    // Moving to another row first writes text still being typed in the old one, while row_ still
    // names it.
    if (row != row_)
        CommitPending();
    // A row past the end shows nothing; a negative row stays negative, and Load treats it as none.
    row_ = row < document_.QuestionCount() ? row : -1;
    message_->clear();
    Load();
}

void QuestionForm::CommitPending() {
    // Commits the question text, the four options and the explanation id; id, type, answer and
    // picture are not committed here.
    if (row_ < 0)
        return;
    CommitText();
    for (int i = 0; i < 4; ++i)
        CommitOption(i);
    CommitExplain();
}

void QuestionForm::SetPictureFolder(std::filesystem::path folder) {
    picture_folder_ = std::move(folder);
    ShowPicture();
}

void QuestionForm::Load() {
    // With no row the form is disabled and cleared, and row_ becomes -1. Every Commit function and
    // FillTrueFalse returns early on a negative row, so nothing is written.
    const bool shown = row_ >= 0 && row_ < document_.QuestionCount();
    setEnabled(shown);
    if (!shown) {
        row_ = -1;
        const QSignalBlocker block_id(id_);
        id_->clear();
        text_->clear();
        for (QLineEdit* option : options_)
            option->clear();
        picture_->clear();
        explain_->clear();
        picture_view_->clear();
        return;
    }
    {
        const QSignalBlocker block(id_);
        id_->setValue(static_cast<int>(document_.QuestionId(row_)));
    }
    // A NULL or non-integer type selects no item (index -1), and ShowAnswerKind then gets -1, so
    // neither the true/false nor the multiple-choice layout applies.
    const auto type = IntegerOf(document_.QuestionCell(row_, QuestionField::Type));
    {
        const QSignalBlocker block(type_);
        type_->setCurrentIndex(type ? type_->findData(QVariant::fromValue<qlonglong>(*type)) : -1);
    }
    const QString text = TextOf(document_.QuestionCell(row_, QuestionField::Title));
    // Replacing only differing text keeps the cursor where it was when a reload follows the user's
    // own commit.
    if (text_->toPlainText() != text)
        text_->setPlainText(text);
    for (std::size_t i = 0; i < 4; ++i)
        SetTextIfDifferent(options_[i], TextOf(document_.QuestionCell(row_, kOptionFields[i])));
    SetTextIfDifferent(picture_, TextOf(document_.QuestionCell(row_, QuestionField::Picture)));
    SetTextIfDifferent(explain_, TextOf(document_.QuestionCell(row_, QuestionField::ExplainId)));
    // ShowPicture runs after picture_ holds the stored name, because it reads the name from that
    // field.
    ShowAnswerKind(type.value_or(-1));
    ShowPicture();
}

void QuestionForm::ShowAnswerKind(std::int64_t type) {
    // True/false hides options C and D with their radios. Multiple choice swaps the radios for
    // check boxes ticked from the answer code. Any other type shows four lettered radios.
    const bool true_false = type == kTrueFalse;
    const bool multiple = type == kMultipleChoice;
    const std::int64_t code = IntegerOr0(document_.QuestionCell(row_, QuestionField::Answer));
    for (std::size_t i = 0; i < 4; ++i) {
        const bool beyond_two = i >= 2;
        options_[i]->setVisible(!(true_false && beyond_two));
        option_labels_[i]->setVisible(!(true_false && beyond_two));
        radios_[i]->setVisible(!multiple && !(true_false && beyond_two));
        checks_[i]->setVisible(multiple);
        const QString letter = QString::fromLatin1(kOptionLetters[i]);
        const QString label = true_false ? (i == 0 ? kTrue : kFalse) : letter;
        radios_[i]->setText(label);
        radios_[i]->setAccessibleName(tr("Answer %1").arg(label));
        const QSignalBlocker block(checks_[i]);
        checks_[i]->setChecked(
            multiple && AnswerNamesOption(static_cast<AnswerCode>(code), static_cast<int>(i) + 1));
    }
    fill_true_false_->setVisible(true_false);
    // A radio button can only be cleared with the group's exclusivity off for a moment.
    radio_group_->setExclusive(false);
    for (std::size_t i = 0; i < 4; ++i)
        radios_[i]->setChecked(!multiple && code == static_cast<std::int64_t>(i) + 1);
    radio_group_->setExclusive(true);
}

void QuestionForm::ShowPicture() {
    if (row_ < 0) {
        picture_view_->clear();
        return;
    }
    // The name comes from the field, not the document.
    const std::string name = picture_->text().toStdString();
    QString why;
    const QImage image = LoadQuestionPicture(picture_folder_, name, why);
    // When the loader gives a null image, the view shows its reason in place of a picture.
    if (image.isNull()) {
        picture_view_->setText(why);
        return;
    }
    QPixmap shown = QPixmap::fromImage(image);
    // Only pictures beyond the bounds are shrunk; smaller ones keep their own size.
    if (shown.width() > kPreviewSide * 2 || shown.height() > kPreviewSide)
        shown = shown.scaled(kPreviewSide * 2, kPreviewSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    picture_view_->setPixmap(shown);
}

void QuestionForm::CommitId() {
    if (row_ < 0)
        return;
    const int id = id_->value();
    // An unchanged id writes nothing, so finishing an edit without a change leaves the document
    // alone.
    if (id == document_.QuestionId(row_))
        return;
    // Ids stay unique. A taken id is refused with a message, and the box is set back with its
    // signals blocked so the reset does not commit again.
    if (document_.RowOfId(id) >= 0) {
        message_->setText(tr("Id %1 is taken by another question.").arg(id));
        const QSignalBlocker block(id_);
        id_->setValue(static_cast<int>(document_.QuestionId(row_)));
        return;
    }
    message_->clear();
    document_.SetQuestionCells(row_, {{QuestionField::Id, std::int64_t{id}}}, tr("Change id"));
}

void QuestionForm::CommitType(int index) {
    if (row_ < 0 || index < 0)
        return;
    // The index comes from activated, which fires only on a user choice, never on Load's
    // setCurrentIndex.
    const std::int64_t type = type_->itemData(index).toLongLong();
    if (IntegerOf(document_.QuestionCell(row_, QuestionField::Type)) == type)
        return;
    std::vector<std::pair<QuestionField, db::WriteValue>> cells = {{QuestionField::Type, type}};
    // An answer the new type cannot hold would score every reply wrong: it is cleared, and
    // the findings ask for a new one.
    const std::int64_t code = IntegerOr0(document_.QuestionCell(row_, QuestionField::Answer));
    // For example, switching a single-choice answer 3 to true/false clears it, while an answer of
    // 1 stays.
    if (!AnswerFitsType(type, code))
        cells.emplace_back(QuestionField::Answer, std::int64_t{0});
    // A and B are filled only when both are empty, so typed options are kept; all the cells go in
    // one SetQuestionCells call under one label.
    if (type == kTrueFalse && options_[0]->text().isEmpty() && options_[1]->text().isEmpty()) {
        cells.emplace_back(QuestionField::A, kTrue.toStdString());
        cells.emplace_back(QuestionField::B, kFalse.toStdString());
    }
    document_.SetQuestionCells(row_, cells, tr("Change type"));
}

void QuestionForm::CommitText() {
    if (row_ < 0)
        return;
    const QString text = text_->toPlainText();
    // Equal text writes nothing, which matters because CommitPending and the focus filter both
    // call this.
    if (text == TextOf(document_.QuestionCell(row_, QuestionField::Title)))
        return;
    document_.SetQuestionCells(row_, {{QuestionField::Title, TextValue(text)}},
                               tr("Edit question text"));
}

void QuestionForm::CommitOption(int option) {
    if (row_ < 0)
        return;
    const auto i = static_cast<std::size_t>(option);
    const QString text = options_[i]->text();
    if (text == TextOf(document_.QuestionCell(row_, kOptionFields[i])))
        return;
    document_.SetQuestionCells(row_, {{kOptionFields[i], TextValue(text)}},
                               tr("Edit option %1").arg(QLatin1String(kOptionLetters[i])));
}

void QuestionForm::CommitAnswer(std::int64_t code) {
    if (row_ < 0 || IntegerOf(document_.QuestionCell(row_, QuestionField::Answer)) == code)
        return;
    document_.SetQuestionCells(row_, {{QuestionField::Answer, code}}, tr("Change answer"));
}

void QuestionForm::CommitPicture(const QString& name) {
    if (row_ < 0 || name == TextOf(document_.QuestionCell(row_, QuestionField::Picture)))
        return;
    document_.SetQuestionCells(row_, {{QuestionField::Picture, TextValue(name)}},
                               tr("Change picture"));
}

void QuestionForm::CommitExplain() {
    if (row_ < 0)
        return;
    const QString text = explain_->text();
    if (text == TextOf(document_.QuestionCell(row_, QuestionField::ExplainId)))
        return;
    db::WriteValue value;  // NULL for an empty field
    if (!text.isEmpty())
        value = std::int64_t{text.toLongLong()};
    document_.SetQuestionCells(row_, {{QuestionField::ExplainId, value}},
                               tr("Change explanation id"));
}

void QuestionForm::FillTrueFalse() {
    if (row_ < 0)
        return;
    // Overwrites A and B whatever they hold, unlike CommitType, which fills them only when both
    // are empty.
    document_.SetQuestionCells(
        row_, {{QuestionField::A, kTrue.toStdString()}, {QuestionField::B, kFalse.toStdString()}},
        tr("Fill in 正确 and 错误"));
}

void QuestionForm::ChoosePicture() {
    // A bank never saved has no folder to copy into, so choosing is refused with a message.
    if (picture_folder_.empty()) {
        message_->setText(tr("Save the bank first: its pictures go into the folder beside it."));
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Choose a picture"), QString(),
        tr("Pictures the exam shows (*.jpg *.jpeg *.bmp *.gif *.ico *.cur *.pcx);;All files (*)"));
    if (!path.isEmpty())
        ChoosePictureFile(path);
}

bool QuestionForm::ChoosePictureFile(const QString& path) {
    if (row_ < 0 || picture_folder_.empty())
        return false;
    std::string name;
    QString error;
    // The file is copied into the bank's folder. The name CopyPictureInto returns, not the chosen
    // path, goes into the field and the document.
    if (!CopyPictureInto(picture_folder_, path.toStdString(), name, error)) {
        message_->setText(error);
        return false;
    }
    message_->clear();
    picture_->setText(QString::fromStdString(name));
    CommitPicture(picture_->text());
    return true;
}

bool QuestionForm::eventFilter(QObject* watched, QEvent* event) {
    // The event still goes on to the base filter, so the text box handles the focus change as
    // usual.
    if (watched == text_ && event->type() == QEvent::FocusOut)
        CommitText();
    return QWidget::eventFilter(watched, event);
}

}  // namespace mx::editor
