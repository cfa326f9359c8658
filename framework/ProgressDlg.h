// CProgressDlg: how far a long task on the user-interface thread has come, with a
// 取消 button (template IDD_PROGRESS). It shows only once the task has run for about
// half a second, so a short task shows nothing; until then the windows are kept drawn
// and the user's input waits. While it shows, the program's other windows take no
// input but go on being drawn, and the task learns of Cancel (the button, Escape or
// the close box) from SetProgress.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Dialog.h"

class CProgressDlg : public CDialog {
 public:
  // `text`: what the task does, in the program's words (code-page text).
  CProgressDlg(CWnd* owner, std::string text);
  ~CProgressDlg() override;  // closes the dialog and gives the owner its input back

  // The task has done `done` of `total`. Shows the dialog once it is due, keeps the
  // windows answering, and returns false once the user has cancelled.
  bool SetProgress(std::uint64_t done, std::uint64_t total);
  bool IsCancelled() const { return m_cancelled; }

  // How long a task runs before the dialog shows.
  static constexpr std::chrono::milliseconds kShowDelay{500};

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;  // the task stops at its next step; the dialog goes with it

 private:
  void Show();

  CWnd* m_owner;
  std::string m_text;
  std::chrono::steady_clock::time_point m_start;
  std::chrono::steady_clock::time_point m_lastPump;
  bool m_shown = false;
  bool m_ownerDisabled = false;
  bool m_cancelled = false;
  int m_percent = -1;
};

// For CProgressDlg, from the backend. Shows `dialog`, created modeless, so that the
// program's other windows take no input until it goes: returns true when that
// disabled `owner`, which is then to be enabled again before the dialog goes.
bool AfxShowBlockingOthers(CDialog& dialog, CWnd* owner);
// Lets the windows handle the input and drawing that is waiting, then returns; with
// `dialog` given, its dialog keys (Escape, Tab) go to it. Without `userInput`, the
// user's keys and mouse wait in the queue for later; drawing, timers and the system's
// messages are handled.
void AfxPumpWaitingMessages(CDialog* dialog = nullptr, bool userInput = true);

namespace hooks {
// Called once when a progress dialog shows, with the dialog, so that a test can read
// it and click its buttons. While a hook is set, the dialog shows at the first
// progress instead of after half a second.
using ProgressHook = std::function<void(CProgressDlg&)>;
void SetProgressHook(ProgressHook hook);
}  // namespace hooks
