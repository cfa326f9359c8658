// The dialog manager, written once: what the keys that belong to a dialog rather than
// to the control with the focus do, and what a user's click on a control does. A
// backend hands the user's input over in these terms, as it comes (in the manner of
// an immediate-mode GUI's input events: a key with its modifiers, a click), at the
// point where its toolkit would give it to the dialog; it decides nothing itself.
//
// The rules are those of a Windows dialog in a property sheet:
//   - Tab and Shift+Tab go round the tab stops of the page that shows (the child
//     dialogs of the window), in template order, then those of the window itself;
//   - in a group of radio buttons the arrows move to the next or previous button and
//     choose it; the group's tab stop is the button that is checked;
//   - Enter clicks the push button with the focus, else the default button, else is
//     the window's IDOK; Escape is its IDCANCEL;
//   - Ctrl+Tab and Ctrl+PageDown (with Shift, or Ctrl+PageUp, backwards) turn the
//     window's tab control from anywhere; Left and Right on the row of tabs turn it up
//     to its ends. A turn asks the dialog first (TCN_SELCHANGING), which may refuse it;
//   - F10 opens the menu bar, as Alt does;
//   - a dialog whose OnInitDialog asks for it gives the focus to its first tab stop.
// A backend whose platform has a dialog manager of its own (Windows) may leave to it
// the keys it handles the same way.
#pragma once

#include <vector>

#include "framework/text/Modifiers.h"

namespace backend {
class Window;
}

namespace dialogmanager {

enum class Key { Tab, Enter, Escape, Space, Left, Right, Up, Down, PageUp, PageDown, F10 };

// Modifier bits held with a key.
using input::Modifier;
using input::kAlt;
using input::kCtrl;
using input::kShift;

// A key pressed while `focus` has the keyboard focus. Returns whether the dialog
// manager took it; a key it did not take is the control's, or nobody's.
bool AddKeyEvent(backend::Window& focus, Key key, unsigned modifiers);

// The user's click on a control (with the mouse, or Space on a button): an automatic
// radio button is checked and the rest of its group cleared, an automatic check box
// toggles, and the control's dialog hears BN_CLICKED (a notifying static's click too).
void AddClickEvent(backend::Window& control);

// The user chooses tab `index` of a tab control (a click on it, a key): TCN_SELCHANGING
// to its dialog, which may refuse it by answering nonzero; then the selection and
// TCN_SELCHANGE. Returns whether the tab turned.
bool AddTabChoiceEvent(backend::Window& tabs, int index);

// The close box of a top-level dialog: its IDCANCEL.
void AddCloseEvent(backend::Window& dialog);

// Gives the focus to the first control of `dialog` that is a tab stop and can take it.
void FocusFirstTabStop(backend::Window& dialog);

// The tab stops that Tab visits in the top-level window `root`, in order.
std::vector<backend::Window*> TabCycle(backend::Window& root);

// A radio button's group: from the control that starts it (WS_GROUP) up to the next
// one, in template order; only its radio buttons.
std::vector<backend::Window*> RadioGroupOf(backend::Window& radio);

// The rule of a radio group's tab stop, after `radio`'s check changed: where a button
// of its group is checked, that button alone is the group's tab stop.
void MoveRadioTabStop(backend::Window& radio);

}  // namespace dialogmanager
