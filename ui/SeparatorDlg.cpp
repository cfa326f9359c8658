/*
 * Binds the dialog's edit box to m_separator.
 */
#include "ui/SeparatorDlg.h"

#include "res/resource.h"

CSeparatorDlg::CSeparatorDlg(CWnd* parent) : CDialog(IDD_SEPARATOR, parent) {}

void CSeparatorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // pDX decides which way the text is copied.
  DDX_Text(pDX, IDC_SEPARATOR, m_separator);
}
