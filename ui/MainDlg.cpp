// The main window: the tabs and their pages, painting, the menu's update walk, Exit,
// and the commands that open the separator dialog, the About box and the web page.
// The File and Edit commands are in MainDlgFile.cpp and MainDlgEdit.cpp.
#include "ui/MainDlg.h"

#include <initializer_list>
#include <iterator>

#include "engine/engine.h"
#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/Shell.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "ui/AboutDlg.h"
#include "ui/SeparatorDlg.h"
#include "ui/WebLink.h"

namespace {

// An icon of the program's resources. The application object loads it; the dialogs
// also run without one (the in-process tests), and then have no icons.
IconHandle LoadProgramIcon(unsigned id) {
  const CWinApp* app = AfxGetApp();
  return app != nullptr ? app->LoadIcon(id) : nullptr;
}

// The About item at the end of the window menu, where the platform has one to extend.
void AppendAboutItem(const CWnd& window) {
  CMenu systemMenu = window.GetSystemMenu(false);
  if (!systemMenu) return;
  const std::string aboutText = LoadResourceString(IDS_ABOUTBOX);
  if (aboutText.empty()) return;
  systemMenu.AppendMenu(MF_SEPARATOR);
  systemMenu.AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutText);
}

void RunAboutBox() {
  CAboutDlg dlg;
  dlg.DoModal();
}

}  // namespace

CMainDlg::CMainDlg(CWnd* parent)
    : CDialog(IDD_MAIN_DIALOG, parent), m_hIcon(LoadProgramIcon(IDR_MAINFRAME)) {}

void CMainDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LINK, m_link);
  DDX_Control(pDX, IDC_TAB, m_tab);
}

const MessageMapBase* CMainDlg::GetMessageMap() const {
  static const MessageMap<CMainDlg> map(
      {
          WmSysCommand(&CMainDlg::OnSysCommand),
          WmPaint(&CMainDlg::OnPaint),
          WmQueryDragIcon(&CMainDlg::OnQueryDragIcon),
          TcnSelChange(IDC_TAB, &CMainDlg::OnSelChangeTab),
          BnClicked(IDC_SET_SEPARATOR, &CMainDlg::OnSetSeparator),
          OnCommand(ID_FILE_NEW, &CMainDlg::OnFileNew),
          OnCommand(ID_FILE_OPEN, &CMainDlg::OnFileOpen),
          OnCommand(ID_FILE_SAVE, &CMainDlg::OnFileSave),
          OnCommand(ID_FILE_EXIT, &CMainDlg::OnExit),
          OnCommand(ID_EDIT_UNDO, &CMainDlg::OnEditUndo),
          OnCommand(ID_EDIT_CUT, &CMainDlg::OnEditCut),
          OnCommand(ID_EDIT_COPY, &CMainDlg::OnEditCopy),
          OnCommand(ID_EDIT_PASTE, &CMainDlg::OnEditPaste),
          OnCommand(ID_HELP_UPDATE, &CMainDlg::OnVersionUpdate),
          OnCommand(ID_HELP_ABOUT, &CMainDlg::OnAbout),
          WmInitMenuPopup(&CMainDlg::OnInitMenuPopup),
          BnClicked(IDC_EXIT, &CMainDlg::OnExit),
          OnCommand(ID_FILE_OPEN_GIVEN, &CMainDlg::OnOpenGivenFile),
          WmDropFiles(&CMainDlg::OnDropFiles),
      },
      CDialog::GetMessageMap());
  return &map;
}

bool CMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  AppendAboutItem(*this);

  SetIcon(m_hIcon, true);
  SetIcon(m_hIcon, false);

  m_imageList.Create(16, 16, ILC_COLOR16, 0, 3);
  for (unsigned iconId : {IDI_TAB_CHARCODE, IDI_TAB_CASE, IDI_TAB_RADIX, IDI_TAB_CODING}) {
    m_imageList.Add(LoadProgramIcon(iconId));
  }

  m_tab.SetImageList(&m_imageList);
  m_tab.InsertItem(0, LoadResourceString(IDS_TAB_CHARCODE), 0);
  m_tab.InsertItem(1, LoadResourceString(IDS_TAB_CASE), 1);
  m_tab.InsertItem(2, LoadResourceString(IDS_TAB_RADIX), 2);
  m_tab.InsertItem(3, LoadResourceString(IDS_TAB_CODING), 3);
  m_tab.SetCurSel(0);

  // The page templates are not visible by themselves; the selected one is shown below.
  m_charCodePage.Create(IDD_CHARCODE_PAGE, this);
  m_casePage.Create(IDD_CASE_PAGE, this);
  m_casePage.ShowWindow(SW_HIDE);
  m_radixPage.Create(IDD_RADIX_PAGE, this);
  m_radixPage.ShowWindow(SW_HIDE);
  m_codingPage.Create(IDD_CODING_PAGE, this);
  m_codingPage.ShowWindow(SW_HIDE);

  ShowSelectedPage();

  m_link.SetLinkUrl(kWebAddress);
  m_link.SetLinkText(LoadResourceString(IDS_LINK_TEXT));

  DragAcceptFiles(true);
  // Opened as a command once the window shows, so that a file that cannot be read is
  // reported over the window, as File -> 打开 reports it.
  if (!m_fileToOpen.empty()) PostCommand(ID_FILE_OPEN_GIVEN);
  return true;
}

void CMainDlg::OnSelChangeTab(LResult* result) {
  ShowSelectedPage();
  *result = 0;
}

void CMainDlg::ShowSelectedPage() {
  // The pages in the order of their tabs.
  CDialog* const pages[] = {&m_charCodePage, &m_casePage, &m_radixPage, &m_codingPage};
  const int selected = m_tab.GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(std::size(pages))) return;  // no tab selected
  for (int i = 0; i < static_cast<int>(std::size(pages)); ++i) {
    if (i != selected) pages[i]->ShowWindow(SW_HIDE);
  }
  ShowPage(*pages[selected]);
  // A text page shows the shared text as it is now; the number-base page keeps its
  // fields while hidden and recomputes nothing.
  if (auto* textPage = dynamic_cast<TextPageCommands*>(pages[selected])) textPage->ReloadFromSharedText();
}

void CMainDlg::ShowPage(CDialog& page) {
  // A page is as large as the tab control's display area, so centred over the main
  // window it lies inside the tab control, below the row of tabs.
  page.CenterWindow(this);
  page.ShowWindow(SW_SHOW);
  page.BringWindowToTop();
}

TextPageCommands* CMainDlg::ShowingTextPage() {
  if (m_charCodePage.IsWindowVisible()) return &m_charCodePage;
  if (m_casePage.IsWindowVisible()) return &m_casePage;
  if (m_codingPage.IsWindowVisible()) return &m_codingPage;
  return nullptr;
}

void CMainDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  // Minimised: the window is its icon, drawn centred in the client area.
  CPaintDC dc(this);
  SendIconEraseBackground(dc);
  const int iconWidth = GetSystemMetrics(SystemMetric::IconWidth);
  const int iconHeight = GetSystemMetrics(SystemMetric::IconHeight);
  const CRect client = GetClientRect();
  const int x = (client.Width() - iconWidth + 1) / 2;
  const int y = (client.Height() - iconHeight + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

IconHandle CMainDlg::OnQueryDragIcon() { return m_hIcon; }

// A dialog gets no command-update walk from the framework by itself: the main window
// asks for it, as a frame window has it for its menus.
void CMainDlg::OnInitMenuPopup(CMenu* popup, unsigned /*index*/, bool /*systemMenu*/) {
  UpdateMenuCommands(*this, *popup);
}

void CMainDlg::OnExit() { CDialog::OnOK(); }

void CMainDlg::OnSysCommand(unsigned id, std::intptr_t /*param*/) {
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    RunAboutBox();
  } else {
    Default();
  }
}

void CMainDlg::OnSetSeparator() {
  CSeparatorDlg dlg;
  dlg.m_separator = g_separator;
  if (dlg.DoModal() != IDOK) return;  // the close box or Escape: no change
  g_separator = dlg.m_separator;
  // A hidden page picks the separator up when it is next shown.
  if (m_charCodePage.IsWindowVisible()) m_charCodePage.OnInputChange();
  if (m_codingPage.IsWindowVisible()) m_codingPage.OnSeparatorChanged();
}

void CMainDlg::OnAbout() { RunAboutBox(); }

void CMainDlg::OnVersionUpdate() { OpenUrl(nullptr, kWebAddress, SW_SHOWMAXIMIZED); }
