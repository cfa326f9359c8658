// The test drivers' way to a dialog's control, written once over the backend's
// windows: a control that the dialog does not have, or that no user could reach
// (one that is not visible), fails the test.
#pragma once

namespace backend {
class Window;
}
class CWnd;

// The control with this id of `dialog`, or null after a failure that names `action`.
backend::Window* ControlOf(const CWnd& dialog, int id, const char* action);
// The same control where a user can reach it: there and visible.
backend::Window* ReachableControl(const CWnd& dialog, int id, const char* action);
