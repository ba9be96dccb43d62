#pragma once
// The whole bank printed for proofreading: every question in id order with its answer
// marked, its picture (or why it is not shown) and the findings of the bank's checks
// under the question they concern; the findings about the bank as a whole come first.
#include <QString>

#include <string>
#include <vector>

#include "bank_findings.h"
#include "db/bank_tables.h"
#include "print_options.h"

class QPagedPaintDevice;

namespace mx::editor {

// The rows of the question table in the order the copy prints them: by id, rows without a
// usable id last in table order.
std::vector<int> RowsInIdOrder(const db::BankTables& tables);

// The device must have its page layout set (ApplyPageSize). False with `error` when the
// device fails, or with `cancelled` set when progress (questions done of all) cancels.
bool PrintWholeBank(QPagedPaintDevice& device, const db::BankTables& tables,
                    const std::string& bank_path, const std::vector<EditorFinding>& findings,
                    QDate date, QString& error, bool& cancelled,
                    const PrintProgress& progress = {});

}  // namespace mx::editor
