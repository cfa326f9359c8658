// What CDialog does the same on every backend: data exchange through DoDataExchange,
// and the default OK and Cancel.
#include "framework/Dialog.h"

#include <algorithm>
#include <vector>

#include "framework/backend/Backend.h"
#include "framework/Button.h"
#include "framework/WinApp.h"

bool CDialog::UpdateData(bool saveAndValidate) {
  if (m_hWnd == nullptr) return false;
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return true;
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool CDialog::InitDialog() {
  backend::Placement before;
  backend::Window* window = backend::WindowOf(m_hWnd);
  const bool topLevel = window != nullptr && window->Parent() == nullptr && window->GetPlacement(nullptr, before);
  const bool focusFirstTabStop = OnInitDialog();
  // OnInitDialog may have ended the dialog and taken its window.
  window = backend::WindowOf(m_hWnd);
  backend::Placement after;
  if (topLevel && window != nullptr && window->GetPlacement(nullptr, after) && after.frame == before.frame) {
    CenterWindow();
  }
  return focusFirstTabStop;
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

// ---- routing ------------------------------------------------------------------------

bool CDialog::RouteNotify(int id, unsigned code, LResult* result) {
  RoutedMessage message;
  message.kind = RouteKind::Notify;
  message.code = code;
  message.id = id;
  if (!Dispatch(message)) return false;
  if (result != nullptr) *result = message.result;
  return true;
}

void CDialog::RunModalHook(const hooks::ModalHook& hook) {
  if (hook) hook(*this);
  // The hook may have ended the run, or the dialog's window may be gone with it.
  if (m_hWnd != nullptr && !backend::ModalRunEnded(m_hWnd)) EndDialog(IDCANCEL);
}

bool CDialog::RouteCommand(int id, unsigned code, bool fromControl) {
  if (fromControl && code != Notification::ButtonClicked) return RouteNotify(id, code);
  auto dispatch = [&](RouteKind kind, unsigned notification) {
    RoutedMessage message;
    message.kind = kind;
    message.code = notification;
    message.id = id;
    return Dispatch(message);
  };
  // A button's click and a command are the same message to a map (WM_COMMAND with
  // code 0): either entry takes it, the one of its own kind first.
  const bool handled =
      fromControl ? dispatch(RouteKind::Notify, code) || dispatch(RouteKind::Command, 0)
                  : dispatch(RouteKind::Command, 0) || dispatch(RouteKind::Notify, Notification::ButtonClicked);
  if (handled) return true;
  if (id == IDOK || id == IDCANCEL) {
    // A page has no OK or Cancel of its own: Escape in one of its multi-line edits
    // (which closes the edit's parent) belongs to the dialog the page is part of.
    backend::Window* window = backend::WindowOf(m_hWnd);
    if (window != nullptr && window->Parent() != nullptr) {
      backend::Window* root = RootOf(window);
      auto* top = dynamic_cast<CDialog*>(root->Attached());
      if (top != nullptr && top != this) return top->RouteCommand(id, Notification::ButtonClicked, false);
    }
    if (id == IDOK) {
      OnOK();
    } else {
      OnCancel();
    }
    return true;
  }
  RoutedMessage command;
  command.kind = RouteKind::Command;
  command.id = id;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->Dispatch(command);
}

// ---- data exchange ------------------------------------------------------------------

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  CWnd control(pDX->m_pDlgWnd->GetDlgItem(id));
  if (!control) return;
  if (pDX->m_bSaveAndValidate) {
    value = control.GetWindowText();
  } else if (control.GetWindowText() != value) {
    control.SetWindowText(value);
  }
}

// The group runs in template order from `firstId` up to the next control that starts
// a group; only its radio buttons count.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
  backend::Window* dialog = backend::WindowOf(pDX->m_pDlgWnd->GetSafeHwnd());
  if (dialog == nullptr) return;
  const std::vector<backend::Window*> controls = dialog->Controls();
  auto at = std::find_if(controls.begin(), controls.end(), [&](backend::Window* c) { return c->Id() == firstId; });
  if (at == controls.end()) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  do {
    if ((*at)->Kind() == backend::WindowKind::RadioButton) {
      CButton radio((*at)->Handle());
      if (pDX->m_bSaveAndValidate) {
        if (radio.GetCheck() == 1) value = index;
      } else {
        radio.SetCheck(index == value ? 1 : 0);
      }
      ++index;
    }
    ++at;
  } while (at != controls.end() && ((*at)->Style() & WS_GROUP) == 0);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (control.m_hWnd == nullptr) control.SubclassDlgItem(id, pDX->m_pDlgWnd);
}
