// CSeparatorDlg (template 135): edits the text that follows every character code.
#pragma once

#include <string>

#include "framework/Dialog.h"

class CSeparatorDlg : public CDialog {
 public:
  explicit CSeparatorDlg(CWnd* parent = nullptr);

  std::string m_separator;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
