// CButton: a push button, check box or radio button.
#pragma once

#include "framework/Wnd.h"

class CButton : public CWnd {
 public:
  using CWnd::CWnd;
  // BST_UNCHECKED 0, BST_CHECKED 1.
  int GetCheck() const;
  void SetCheck(int check);
};
