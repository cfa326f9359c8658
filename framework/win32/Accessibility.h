// Accessibility on Win32 (MSAA, through oleacc). The standard controls stay as Windows
// makes them accessible. The multi-line text boxes answer with an object of their own:
// the role "editable text", the name of the label or group box that names the box (the
// rule the Linux build uses too), the text as its value, and its read-only, focused
// and focusable states. The link label answers as a link (SetAccessibleLink).
#pragma once

#include "framework/win32/Win32.h"

namespace win32 {

// Answers WM_GETOBJECT sent to the multi-line box `box`. Returns whether it was
// answered (then `result` is the answer); other objects are left to the default
// processing.
bool AnswerTextBoxObject(HWND box, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Tells screen readers what happened to the box, after the box has handled
// `message`: its value changed (EVENT_OBJECT_VALUECHANGE) after a message that can
// change the text, or it took the focus (EVENT_OBJECT_FOCUS).
void NotifyTextBoxEvents(HWND box, UINT message, WPARAM wParam);

// Answers WM_GETOBJECT sent to a window that SetAccessibleLink made a link: the role
// link, its text as name, its address as value and description, and the click as its
// default action. Returns whether it was answered.
bool AnswerLinkObject(HWND label, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace win32
