// The multi-line text boxes of the Win32 backend: a window class of the program's own.
//
// The class is registered in the executable under the name "Edit", made from the
// system's edit class (a superclass), so the dialog manager creates the edits of the
// compiled templates from it: an edit with ES_MULTILINE becomes one of our boxes, any
// other edit stays the system's, every one of its messages going to the system's edit
// procedure unchanged. The resource script stays as it is, and a box is an "Edit" to
// everything that asks (the dialog manager, the framework, the test driver).
#pragma once

#include "framework/win32/Win32.h"

namespace win32 {

// Registers the class once; the dialogs call it before they create their controls.
void RegisterTextBoxClass();

// Whether `hwnd` is one of our multi-line boxes.
bool IsTextBox(HWND hwnd);

}  // namespace win32
