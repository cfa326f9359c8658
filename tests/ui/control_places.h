// A place on the main window for a table of cases: a control of the window itself or
// of one of its pages, with the tab that shows it.
#pragma once

#include "framework/Wnd.h"
#include "ui/MainDlg.h"

struct ControlPlace {
  const char* name;
  int tab;                         // the tab that shows the control
  CWnd& (*window)(CMainDlg& dlg);  // the window that holds it
  int control;
};

// The windows that hold a place's control.
inline CWnd& MainWindowOf(CMainDlg& dlg) { return dlg; }
inline CWnd& CharCodePageOf(CMainDlg& dlg) { return dlg.m_charCodePage; }
inline CWnd& CasePageOf(CMainDlg& dlg) { return dlg.m_casePage; }
inline CWnd& RadixPageOf(CMainDlg& dlg) { return dlg.m_radixPage; }
