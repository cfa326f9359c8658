// Accessibility of the Qt backend's controls (Qt bridges it to AT-SPI on Linux).
#pragma once

namespace qtbackend {

class DialogWindow;

// Installs the backend's accessible interfaces (once) and names the dialog's edits
// by the label before them or the group box around them. Runs when a dialog's
// controls have been made.
void MakeAccessible(DialogWindow& dialog);

}  // namespace qtbackend
