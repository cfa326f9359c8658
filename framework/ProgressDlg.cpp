// CProgressDlg: when it shows, what it says, and Cancel. Letting the windows handle
// their waiting messages is the backend's (AfxPumpWaitingMessages).
#include "framework/ProgressDlg.h"

#include <charconv>
#include <utility>

#include "framework/WinApp.h"
#include "res/resource.h"

namespace {

hooks::ProgressHook& Hook() {
  static hooks::ProgressHook hook;
  return hook;
}

// How often the windows are let answer while the task runs: often enough to feel
// immediate, seldom enough to cost the task nothing.
constexpr std::chrono::milliseconds kPumpInterval{40};

std::string PercentText(int percent) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, percent).ptr;
  std::string text = LoadResourceString(IDS_PROGRESS_PERCENT);
  const std::size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, digits, static_cast<std::size_t>(end - digits));
  return text;
}

}  // namespace

void hooks::SetProgressHook(ProgressHook hook) { Hook() = std::move(hook); }

CProgressDlg::CProgressDlg(CWnd* owner, std::string text)
    : CDialog(IDD_PROGRESS, owner),
      m_owner(owner),
      m_text(std::move(text)),
      m_start(std::chrono::steady_clock::now()),
      m_lastPump(m_start) {}

CProgressDlg::~CProgressDlg() {
  if (m_ownerDisabled) m_owner->EnableWindow(true);
  if (m_shown && m_owner != nullptr) m_owner->BringWindowToTop();
}

bool CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd(GetDlgItem(IDC_PROGRESS_TEXT)).SetWindowText(m_text);
  return true;
}

void CProgressDlg::OnCancel() { m_cancelled = true; }

void CProgressDlg::Show() {
  m_shown = true;
  if (!Create(IDD_PROGRESS, m_owner)) return;
  CenterWindow(m_owner);
  // The owner takes no input while the task runs, as under a modal dialog.
  m_ownerDisabled = AfxShowBlockingOthers(*this, m_owner);
}

bool CProgressDlg::SetProgress(std::uint64_t done, std::uint64_t total) {
  if (m_cancelled) return false;
  const auto now = std::chrono::steady_clock::now();
  const bool showing = !m_shown && (Hook() || now - m_start >= kShowDelay);
  if (showing) Show();
  if (!m_shown) {
    // Until the dialog shows, the windows are drawn and answer the system, but the
    // user's input waits: nothing blocks the other windows yet, and a click or a key
    // that reached them now would act in the middle of the task.
    if (now - m_lastPump >= kPumpInterval) {
      m_lastPump = now;
      AfxPumpWaitingMessages(nullptr, false);
    }
    return !m_cancelled;
  }

  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  if (percent != m_percent) {
    m_percent = percent;
    CWnd(GetDlgItem(IDC_PROGRESS_PERCENT)).SetWindowText(PercentText(percent));
  }
  if (showing) {
    if (const hooks::ProgressHook& hook = Hook()) hook(*this);
  } else if (now - m_lastPump >= kPumpInterval) {
    m_lastPump = now;
    AfxPumpWaitingMessages(this);
  }
  return !m_cancelled;
}
