// Keys that belong to a window as a whole rather than to the control with the focus.
#pragma once

#include "framework/win32/Win32.h"

namespace win32 {

// Ctrl+Tab and Ctrl+PageDown turn the tab control of the message's top-level window to
// the next tab, Ctrl+Shift+Tab and Ctrl+PageUp to the one before, wherever the focus is
// in the window, as in a property sheet. The dialog manager asks this first. Returns
// whether the message was such a key (and was taken).
bool TurnTabsByKey(const MSG& message);

// Tab and Shift+Tab in a window whose tab control shows pages (child dialogs): the
// focus goes through the tab stops of the page that shows, in template order, then
// through the window's own, and round again, as one dialog's would. Without this each
// page's dialog manager would keep the focus inside its page. Returns whether the key
// was taken.
bool MoveFocusByTab(const MSG& message);

}  // namespace win32
