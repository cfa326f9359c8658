// What CDialog does the same on every backend: data exchange through DoDataExchange,
// and the default OK and Cancel.
#include "framework/Dialog.h"

#include "framework/Backend.h"
#include "framework/Button.h"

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

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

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
  WindowHandle button = pDX->m_pDlgWnd->GetDlgItem(firstId);
  if (button == nullptr) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  do {
    if (backend::IsRadioButton(button)) {
      CButton radio(button);
      if (pDX->m_bSaveAndValidate) {
        if (radio.GetCheck() == 1) value = index;
      } else {
        radio.SetCheck(index == value ? 1 : 0);
      }
      ++index;
    }
    button = backend::NextControl(button);
  } while (button != nullptr && (backend::WindowStyle(button) & WS_GROUP) == 0);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (control.m_hWnd == nullptr) control.SubclassDlgItem(id, pDX->m_pDlgWnd);
}
