// Keys that belong to a window as a whole rather than to the control with the focus.
#pragma once

#include "framework/win32/Win32.h"

namespace win32 {

// The keys where the framework's dialog manager (framework/DialogManager.h) differs
// from Windows' own, before the dialog manager of a dialog of the program's sees them:
// Tab and Shift+Tab in a window whose tab control shows pages (child dialogs), which go
// through the page and then the window, and Ctrl+Tab, Ctrl+PageDown and their kin,
// which turn the window's tabs from anywhere, and the arrows on the row of tabs, whose
// turn asks the dialog first. The other keys are left to Windows,
// which handles them as the framework's rules have them. Returns whether the message
// was such a key, and was taken.
bool TakeDialogKey(const MSG& message);

// The modifier keys held now, in the framework's terms (framework/text/Modifiers.h).
unsigned HeldModifiers();

}  // namespace win32
