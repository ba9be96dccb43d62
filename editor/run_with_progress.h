#pragma once
// Long work (reading, importing or saving a bank) on a thread of its own, while the window
// shows how far it has got and stays drawn.
#include <QString>

#include <functional>

#include "bank_io.h"

class QWidget;

namespace mx::editor {

// Runs `work` off the window's thread behind a window-modal progress dialog with a Cancel
// button, and returns when it has finished. The Progress given to `work` reports to the
// dialog and returns false once Cancel was pressed. `work` must not touch widgets, and
// nothing may change what it reads until it returns: the dialog keeps the user from editing.
void RunWithProgress(QWidget* parent, const QString& label,
                     const std::function<void(const Progress&)>& work);

}  // namespace mx::editor
