// CAboutDlg (template 100): the program's name and edition.
#pragma once

#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
};
