// A long task's progress dialog on Win32: its owner disabled while it shows, as under a
// modal dialog; each waiting message goes through the dialog's dialog manager first
// (Escape, Tab), then to its window.
#include "framework/win32/Win32.h"

#include "framework/ProgressDlg.h"

using namespace win32;

bool AfxShowBlockingOthers(CDialog& dialog, CWnd* owner) {
  const bool disabled = owner != nullptr && !owner->EnableWindow(false);
  dialog.ShowWindow(SW_SHOW);
  return disabled;
}

void AfxPumpWaitingMessages(CDialog* dialog, bool userInput) {
  HWND hwnd = dialog != nullptr ? Hwnd(dialog->GetSafeHwnd()) : nullptr;
  // Without the user's input: painting, posted and sent messages and timers only; keys
  // and the mouse stay queued.
  const UINT kinds = userInput ? PM_REMOVE : PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, kinds)) {
    if (message.message == WM_QUIT) {
      // The modal loop that runs the program's window ends on it, not this.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (hwnd != nullptr && ::IsDialogMessageW(hwnd, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}
