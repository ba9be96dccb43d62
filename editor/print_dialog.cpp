#include "print_dialog.h"

#include <QMessageBox>
#include <QWidget>

namespace mx::editor {

void ShowPrintPaperDialog(QWidget* parent, const db::BankTables&, const std::string&) {
    QMessageBox::information(parent, QWidget::tr("Print paper"),
                             QWidget::tr("Printing is not built yet."));
}

void ShowPrintBankDialog(QWidget* parent, const db::BankTables&, const std::string&) {
    QMessageBox::information(parent, QWidget::tr("Print whole bank"),
                             QWidget::tr("Printing is not built yet."));
}

}  // namespace mx::editor
