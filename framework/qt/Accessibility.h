// Accessibility of the Qt backend's controls (Qt bridges it to AT-SPI on Linux).
#pragma once

namespace qtbackend {

class DialogWindow;

// Installs the backend's accessible interfaces, once; before a dialog makes its
// controls, whose first interfaces may be asked for while they are being made.
void InstallAccessibleInterfaces();

// Names the dialog's edits by the label before them or the group box around them,
// once its controls have been made.
void NameControls(DialogWindow& dialog);

}  // namespace qtbackend
