// The menu keys as a user presses them, for the tests: Alt with a letter in a control,
// or F10, and the pull-down menu that it opens.
#pragma once

#include <string>

class CWnd;

// Gives the focus to control `id` of `dialog` and presses Alt with `letter` (a-z)
// there, as a user reaching for the menu bar does. Returns the title of the pull-down
// menu that opened (as the resources give it, "文件(&F)", in code-page text), or ""
// when none did; the menu is closed again, and the focus stays with the control.
std::string MenuOpenedByAltKey(CWnd& dialog, int id, char letter);

// Gives the focus to control `id` of `dialog` and presses F10 there, then Down, as a
// user who takes the menu bar from the keyboard and opens its first menu. Returns the
// title of the pull-down menu that opened, or "" when none did; the menu is closed
// again.
std::string MenuOpenedByF10(CWnd& dialog, int id);
