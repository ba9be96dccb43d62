#pragma once
// What a screen reader is told about the toolkit's window and the widgets it paints itself.
// Qt describes a plain QWidget as an empty filler, so the window would be no frame and a
// label's caption or a picture would be silent; and it reads a button's caption with '&'
// taken as a mnemonic mark, where these buttons show the '&' as written.

namespace mx::tk {

// Makes Qt ask the toolkit first for the accessible description of its own widgets. Every
// such widget calls it on construction; the first call installs, later ones do nothing.
void InstallAccessibleControls();

}  // namespace mx::tk
