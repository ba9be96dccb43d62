/*
 * Shows the bank's config row in a form and writes each edit back to BankDocument with a label
 * naming the change. Load fills the widgets from the document under signal blockers and runs again
 * on every ConfigChanged; each Commit method compares its widget with the stored cell and calls
 * SetConfigCell only when they differ. ShowDraws compares the profile's draws with the questions
 * held per type, delayed by a single-shot timer while questions are being edited. Explanation
 * dates are stored as fractional days from a fixed UTC day zero, converted by DateTimeOfDays and
 * DaysOfDateTime.
 */
#include "config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>
#include <map>

#include "bank_document.h"
#include "bank_schema.h"
#include "cell_values.h"
#include "core/ascii_case.h"
#include "core/web_address.h"
#include "engine/paper.h"
#include "profile_draws.h"
#include "question_list_model.h"

namespace mx::editor {
namespace {

// A function-local static, built once on first use and shared by both conversions.
const QDateTime& DayZero() {
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return zero;
}

bool HasConfigColumn(const db::BankTables& tables, std::string_view name) {
    const db::WriteTable* config = db::FindBankTable(tables, tools::kConfigTable);
    if (!config)
        return false;
    for (const db::WriteColumn& column : config->columns)
        if (SameIgnoringAsciiCase(column.name, name))
            return true;
    return false;
}

}  // namespace

// Days are rounded to whole seconds; for example 1.5 days is 129600 seconds, noon of the day after
// day zero.
QDateTime DateTimeOfDays(double days) {
    return DayZero().addSecs(static_cast<qint64>(std::llround(days * 86400.0)));
}

// The date and time are read as UTC whatever spec the value carries, matching the UTC edit, and
// the result is a whole number of seconds divided by 86400.
double DaysOfDateTime(const QDateTime& when) {
    const QDateTime utc(when.date(), when.time(), Qt::UTC);
    return static_cast<double>(DayZero().secsTo(utc)) / 86400.0;
}

ConfigForm::ConfigForm(BankDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setAccessibleName(tr("Bank settings"));
    auto* form = new QFormLayout(this);

    // Each entry's data is the exact ksmode text written to the cell; activated fires on a user's
    // choice only, not on setCurrentIndex in Load.
    ksmode_ = new QComboBox(this);
    ksmode_->addItem(tr("km1 (subject one: 100 questions)"), QStringLiteral("km1"));
    ksmode_->addItem(tr("km4 (subject four: 50 questions)"), QStringLiteral("km4"));
    ksmode_->setAccessibleName(tr("Profile (ksmode)"));
    connect(ksmode_, &QComboBox::activated, this, &ConfigForm::CommitProfile);
    form->addRow(tr("&Profile:"), ksmode_);

    draws_ = new QLabel(this);
    draws_->setWordWrap(true);
    draws_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    draws_->setFocusPolicy(Qt::TabFocus);
    draws_->setAccessibleName(tr("Questions drawn and held"));
    form->addRow(QString(), draws_);

    title_ = new QLineEdit(this);
    title_->setAccessibleName(tr("Window title"));
    connect(title_, &QLineEdit::editingFinished, this, &ConfigForm::CommitTitle);
    form->addRow(tr("&Title:"), title_);

    auto* date_row = new QWidget(this);
    auto* date_layout = new QHBoxLayout(date_row);
    date_layout->setContentsMargins(0, 0, 0, 0);
    always_ = new QCheckBox(tr("&Always (no date)"), date_row);
    always_->setAccessibleName(tr("Explanations always shown, no date"));
    date_ = new QDateTimeEdit(date_row);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    date_->setCalendarPopup(true);
    date_->setTimeSpec(Qt::UTC);
    date_->setAccessibleName(tr("Explanations shown from"));
    // With tracking off, the value settles only when editing ends, so typing a date does not
    // commit digit by digit.
    date_->setKeyboardTracking(false);
    date_layout->addWidget(always_);
    date_layout->addWidget(date_, 1);
    connect(always_, &QCheckBox::clicked, this, &ConfigForm::CommitDate);
    connect(date_, &QDateTimeEdit::editingFinished, this, &ConfigForm::CommitDate);
    auto* date_label = new QLabel(tr("E&xplanations from:"), this);
    date_label->setBuddy(always_);
    form->addRow(date_label, date_row);

    base_ = new QLineEdit(this);
    base_->setAccessibleName(tr("Explanation web address (http or https)"));
    base_->setPlaceholderText(QStringLiteral("https://"));
    connect(base_, &QLineEdit::editingFinished, this, &ConfigForm::CommitBase);
    form->addRow(tr("Explanation &address:"), base_);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setAccessibleName(tr("Message"));
    form->addRow(message_);

    // Counting the questions by type reads every row: once after a burst of edits.
    recount_ = new QTimer(this);
    recount_->setSingleShot(true);
    recount_->setInterval(300);
    connect(recount_, &QTimer::timeout, this, &ConfigForm::ShowDraws);
    // Every question signal restarts the timer, so a burst of edits gives one count 300 ms after
    // the last.
    const auto recount = [this] { recount_->start(); };
    connect(&document_, &BankDocument::QuestionsReset, this, recount);
    connect(&document_, &BankDocument::QuestionsInserted, this, recount);
    connect(&document_, &BankDocument::QuestionsRemoved, this, recount);
    connect(&document_, &BankDocument::QuestionChanged, this, recount);
    // A config change reloads every widget, and Load also recounts the draws at once.
    connect(&document_, &BankDocument::ConfigChanged, this, &ConfigForm::Load);
    Load();
}

void ConfigForm::Load() {
    const QString ksmode = TextOf(document_.ConfigCell("ksmode"));
    {
        const QSignalBlocker block(ksmode_);
        // A profile the exam does not know stays shown as it is, as a third entry.
        while (ksmode_->count() > 2)
            ksmode_->removeItem(2);
        // For example a stored km2 is not found, so a third entry with data km2 is added at index
        // 2 and selected; a NULL cell gives an empty text and likewise a third entry.
        int index = ksmode_->findData(ksmode);
        if (index < 0) {
            ksmode_->addItem(tr("%1 (not a profile: the exam draws no paper)").arg(ksmode), ksmode);
            index = 2;
        }
        ksmode_->setCurrentIndex(index);
    }
    const QString title = TextOf(document_.ConfigCell("title"));
    // Text is set only when it differs, so a reload caused by another edit does not reset the
    // cursor of this field.
    if (title_->text() != title)
        title_->setText(title);
    const db::WriteValue date = document_.ConfigCell("explaindate");
    {
        const QSignalBlocker block_always(always_);
        const QSignalBlocker block_date(date_);
        const bool always = std::holds_alternative<std::monostate>(date);
        always_->setChecked(always);
        date_->setEnabled(!always);
        // A date may be stored as a double or a whole number of days; any other non-NULL value
        // leaves the editor showing its previous date with always unchecked.
        if (const auto* days = std::get_if<double>(&date))
            date_->setDateTime(DateTimeOfDays(*days));
        else if (const auto* whole = std::get_if<std::int64_t>(&date))
            date_->setDateTime(DateTimeOfDays(static_cast<double>(*whole)));
    }
    const QString base = TextOf(document_.ConfigCell("explainbase"));
    if (base_->text() != base)
        base_->setText(base);
    // The column is optional: a bank without it has no address to edit.
    const bool has_base = HasConfigColumn(document_.Tables(), "explainbase");
    base_->setEnabled(has_base);
    base_->setPlaceholderText(has_base ? QStringLiteral("https://")
                                       : tr("This bank's config table has no explainbase column."));
    ShowDraws();
}

void ConfigForm::ShowDraws() {
    std::map<std::int64_t, int> held;
    // Rows whose type is NULL or text count as type 0 through IntegerOr0.
    for (int row = 0; row < document_.QuestionCount(); ++row)
        ++held[IntegerOr0(document_.QuestionCell(row, QuestionField::Type))];
    const auto draws =
        tools::ProfileDraws(ProfileOf(TextOf(document_.ConfigCell("ksmode")).toStdString()));
    QStringList lines;
    if (draws.empty())
        lines << tr("The exam draws no paper from this profile.");
    for (const tools::TypeDraw& draw : draws) {
        // A type the bank lacks counts as 0 held; for example a draw of 40 with 35 held adds the
        // too-few note.
        const int have = held.count(draw.type) ? held[draw.type] : 0;
        QString line = tr("%1: the paper draws %2, the bank has %3.")
                           .arg(TypeName(draw.type))
                           .arg(draw.count)
                           .arg(have);
        if (have < draw.count)
            line += QLatin1Char(' ') + tr("Too few: the paper comes out short.");
        lines << line;
    }
    draws_->setText(lines.join(QLatin1Char('\n')));
}

// Commits the title and address texts in case their editingFinished has not fired yet; the profile
// and date are not committed here.
void ConfigForm::CommitPending() {
    CommitTitle();
    CommitBase();
}

void ConfigForm::CommitProfile(int index) {
    const QString ksmode = ksmode_->itemData(index).toString();
    // Choosing the entry already stored makes no change.
    if (ksmode == TextOf(document_.ConfigCell("ksmode")))
        return;
    document_.SetConfigCell("ksmode", TextValue(ksmode), tr("Change profile"));
}

void ConfigForm::CommitTitle() {
    const QString title = title_->text();
    if (title == TextOf(document_.ConfigCell("title")))
        return;
    // An emptied title is stored as NULL, not as an empty text.
    document_.SetConfigCell("title", TextOrNull(title), tr("Change title"));
}

void ConfigForm::CommitDate() {
    // The date field follows the checkbox here, since Load sets it only on a reload.
    date_->setEnabled(!always_->isChecked());
    // Dates only: a NULL cell is "always", and only a date that differs makes a step.
    const db::WriteValue stored = document_.ConfigCell("explaindate");
    const auto* stored_days = std::get_if<double>(&stored);
    if (always_->isChecked()) {
        if (std::holds_alternative<std::monostate>(stored))
            return;
        document_.SetConfigCell("explaindate", std::monostate{}, tr("Change explanation date"));
        return;
    }
    const double days = DaysOfDateTime(date_->dateTime());
    // Exact comparison with a stored double; a stored whole number is not a double, so committing
    // it writes the same day back as a double.
    if (stored_days && *stored_days == days)
        return;
    document_.SetConfigCell("explaindate", days, tr("Change explanation date"));
}

void ConfigForm::CommitBase() {
    // Trimmed, so spaces around the address neither count as a change nor reach the cell.
    const QString base = base_->text().trimmed();
    if (base == TextOf(document_.ConfigCell("explainbase")))
        return;
    // An invalid address leaves the cell and the field's text as they are and only shows the
    // message; an empty field clears the cell to NULL.
    if (!base.isEmpty() && !IsWebAddress(base.toStdString())) {
        message_->setText(
            tr("The explanation address must be an http or https address, such "
               "as https://example.org/explain/; it was not changed."));
        return;
    }
    message_->clear();
    document_.SetConfigCell("explainbase", TextOrNull(base), tr("Change explanation address"));
}

}  // namespace mx::editor
