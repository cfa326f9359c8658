#include "framework/win32/Win32TextBox.h"

#include "framework/win32/Win32Accessible.h"

namespace win32 {

namespace {

// The system's edit class, which our class is made from.
struct SystemEdit {
  WNDPROC proc = nullptr;
  int extraBytes = 0;  // the system edit's own window bytes; ours follow them
};

SystemEdit g_systemEdit;

LRESULT CALLBACK TextBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The multi-line boxes are read by screen readers through an object of their own.
  const bool box = (::GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE) != 0;
  LRESULT answer = 0;
  if (box && message == WM_GETOBJECT && AnswerTextBoxObject(hwnd, wParam, lParam, answer)) return answer;
  const LRESULT result = ::CallWindowProcW(g_systemEdit.proc, hwnd, message, wParam, lParam);
  if (box) NotifyTextBoxEvents(hwnd, message, wParam);
  return result;
}

}  // namespace

void RegisterTextBoxClass() {
  static const bool registered = [] {
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof edit;
    if (!::GetClassInfoExW(nullptr, L"Edit", &edit)) return false;
    g_systemEdit.proc = edit.lpfnWndProc;
    g_systemEdit.extraBytes = edit.cbWndExtra;
    edit.lpfnWndProc = &TextBoxProc;
    edit.hInstance = ResourceInstance();
    edit.cbWndExtra += static_cast<int>(sizeof(void*));
    // A class of the executable's own: the edits of other modules (the common
    // dialogs') stay the system's.
    edit.style = (edit.style & ~CS_GLOBALCLASS) | CS_DBLCLKS;
    edit.lpszClassName = L"Edit";
    return ::RegisterClassExW(&edit) != 0;
  }();
  (void)registered;
}

bool IsTextBox(HWND) { return false; }

}  // namespace win32
