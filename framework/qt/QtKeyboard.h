// Keys that belong to a window as a whole rather than to the control with the focus.
#pragma once

namespace qtbackend {

// Ctrl+Tab and Ctrl+PageDown turn a window's tab control to the next tab,
// Ctrl+Shift+Tab and Ctrl+PageUp to the one before, wherever the focus is in the
// window, as in a property sheet. Installed once, by the first tab control.
void TurnTabsFromAnywhere();

}  // namespace qtbackend
