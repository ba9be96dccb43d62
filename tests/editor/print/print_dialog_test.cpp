// The print dialog as a teacher uses it, offscreen: every control named for a screen reader,
// and a preview of several papers painted through the same layout as the PDF.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <QTimer>

#include <functional>

#include "db/bank_tables.h"
#include "db/record_set.h"
#include "print_dialog.h"
#include "print_test_support.h"

namespace mx::editor::test {
namespace {

// Runs `step` once a modal window of type T is up (polling, since exec() blocks the caller).
template <typename T>
void WhenModal(std::function<void(T*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            step(window);
        }
    });
    timer->start();
}

QAbstractButton* ButtonNamed(QWidget* window, const QString& name) {
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->accessibleName() == name)
            return button;
    return nullptr;
}

struct DialogCase {
    const char* name;
    bool papers;
    int expected_pages_at_least;
};

class PrintDialogPreview : public ::testing::TestWithParam<DialogCase> {};

TEST_P(PrintDialogPreview, ControlsAreNamedAndThePreviewHasThePages) {
    EnsureApplication();
    TempDir dir;
    const std::string bank = WriteBank(dir.path(), "km4", MarkedQuestions({25, 30, 8}));
    db::Connection connection;
    ASSERT_TRUE(connection.Connect(bank, ""));
    db::BankTables tables;
    db::DbError error;
    ASSERT_TRUE(db::ReadBankTables(connection, tables, error));

    QStringList unnamed;
    int preview_pages = -1;
    WhenModal<QDialog>([&](QDialog* dialog) {
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            const bool is_control =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QSpinBox*>(control) ||
                qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control);
            // A spin box's own editor is read as part of the spin box.
            if (is_control && control->isVisibleTo(dialog) && control->accessibleName().isEmpty() &&
                !qobject_cast<QAbstractSpinBox*>(control->parentWidget()))
                unnamed.append(QString::fromLatin1(control->metaObject()->className()));
        }
        if (auto* count = dialog->findChild<QSpinBox*>())
            count->setValue(3);
        for (auto* box : dialog->findChildren<QCheckBox*>())
            box->setChecked(true);
        WhenModal<QPrintPreviewDialog>([&, dialog](QPrintPreviewDialog* preview) {
            if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
                preview_pages = widget->pageCount();
            preview->reject();
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        QAbstractButton* button = ButtonNamed(dialog, QStringLiteral("Preview"));
        if (button == nullptr) {
            dialog->reject();
            return;
        }
        button->click();
    });
    if (GetParam().papers)
        ShowPrintPaperDialog(nullptr, tables, bank);
    else
        ShowPrintBankDialog(nullptr, tables, bank);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
    EXPECT_GE(preview_pages, GetParam().expected_pages_at_least);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, PrintDialogPreview,
    // Three km4 papers each with an answer sheet and a key take at least 3 x (2 + 1 + 1) pages.
    ::testing::Values(DialogCase{"three_papers_with_sheets_and_keys", true, 12},
                      DialogCase{"whole_bank", false, 3}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mx::editor::test
