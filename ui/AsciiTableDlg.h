// CAsciiTableDlg (template 134): the codes 0 to 127 with their character and their
// binary, octal, decimal and hexadecimal forms, or the one row for a typed code.
#pragma once

#include <string>

#include "framework/Dialog.h"
#include "framework/ListCtrl.h"

class CAsciiTableDlg : public CDialog {
 public:
  explicit CAsciiTableDlg(CWnd* parent = nullptr);

  CListCtrl m_list;
  std::string m_code;

  bool OnInitDialog() override;
  // Replaces the list's rows with those for `filter` (0: the whole table).
  void FillTable(int filter);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  const MessageMapBase* GetMessageMap() const override;

 private:
  void OnFilterChange();
};
