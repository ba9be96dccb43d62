#pragma once
// Printing from the editor's window: papers drawn as the exam draws them (with an answer
// sheet and a key), or the whole bank for proofreading; print preview, any printer, PDF.
#include <string>

#include "db/bank_tables.h"

class QWidget;

namespace mx::editor {

// File → Print paper…: asks how many papers, which pages, the paper size; then previews,
// prints or writes a PDF. `bank_path` locates the pictures ("" for a new bank).
void ShowPrintPaperDialog(QWidget* parent, const db::BankTables& tables,
                          const std::string& bank_path);

// File → Print whole bank…: every question in id order with its answer, picture and findings.
void ShowPrintBankDialog(QWidget* parent, const db::BankTables& tables,
                         const std::string& bank_path);

}  // namespace mx::editor
