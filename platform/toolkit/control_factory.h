#pragma once
// Builds the Qt widget of one control from its stored properties. Copies are built by the
// same function from the template's properties, so a copy looks exactly like its template.
#include <QColor>

#include "toolkit/form_def.h"

class QWidget;

namespace mx::tk {

// Null for the timer, which is no widget. The widget is hidden unless def.visible.
QWidget* CreateControlWidget(const ControlSpec& def, QWidget* parent);

// Re-applies the colours of a label, check box, radio button or edit box after a write.
void ApplyColours(QWidget* widget, const ControlSpec& def);

// Super buttons: the normal pair, the font and the system-colours switch after a write.
void ApplySuperButton(QWidget* widget, const ControlSpec& def);

}  // namespace mx::tk
