// CDialog and dialog data exchange.
//
// A dialog names its template in res/tarvik.rc. DoModal runs it modally; Create makes
// it a modeless child (the pages of the main window). UpdateData(true) reads the
// controls into the members, UpdateData(false) writes the members to the controls,
// both through DoDataExchange.
#pragma once

#include <string>

#include "framework/testing/Hooks.h"
#include "framework/Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
 public:
  explicit CDialog(unsigned templateId, CWnd* parent = nullptr);
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Runs the dialog modally; returns the value given to EndDialog (IDOK, IDCANCEL).
  // A test can take the run over through hooks::SetModalHook.
  int DoModal();
  // Creates the dialog as a modeless window, a child of `parent` for a child template.
  bool Create(unsigned templateId, CWnd* parent = nullptr);
  void EndDialog(int result);

  bool UpdateData(bool saveAndValidate = true);

  unsigned GetTemplateId() const { return m_templateId; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }

  virtual bool OnInitDialog();
  // For the backend: a dialog whose windows it has made. Runs OnInitDialog; a modal
  // dialog (a top-level one) that OnInitDialog did not move is then centred over its
  // owner, as the framework's dialog class has always placed it. Returns OnInitDialog's
  // answer: whether the first tab stop is to get the focus.
  bool InitDialog();
  // IDOK: reads the controls and ends the modal run with IDOK.
  virtual void OnOK();
  // IDCANCEL (Escape, the close box): ends the modal run with IDCANCEL.
  virtual void OnCancel();

  // For the backend: a WM_COMMAND reaching the dialog. `fromControl` says that a
  // control sent it (a click, an edit's change), with its notification `code`;
  // otherwise it is a command (a menu item, Enter, Escape, the close box). Runs the
  // map's entry; IDOK and IDCANCEL that no entry takes run OnOK and OnCancel (of the
  // dialog a page is part of); another command goes to the application. Returns
  // whether something took it.
  bool RouteCommand(int id, unsigned code, bool fromControl);
  // For the backend: a control's notification that is not a command (EN_CHANGE out
  // of the program's write, TCN_SELCHANGE, ...) reaching the dialog's map; `result`,
  // when given, gets the handler's answer. Returns whether an entry took it.
  bool RouteNotify(int id, unsigned code, LResult* result = nullptr);
  // For the backend: the test's modal hook, run inside the dialog's modal run in
  // place of a person. When the hook returns without ending the run, the run ends
  // with IDCANCEL.
  void RunModalHook(const hooks::ModalHook& hook);

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);

 private:
  friend class CDataExchange;
  unsigned m_templateId;
  CWnd* m_pParentWnd;
};

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, bool saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  bool m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
};

// Reading takes the control's text; writing sets it only when it differs from the
// control's current text, so an unchanged field raises no notification.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// `value` is the index of the checked button in the group of auto radio buttons that
// starts at `firstId` (template order, up to the next group), or -1 for none.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
// Attaches `control` to the dialog's control `id` (once).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
