// CMainDlg (template 102): the main window. A tab control switches among the
// character-code, letter-case, number-base and coding pages; the File and Edit menus
// act on the text page that is showing (their handlers are in MainDlgFile.cpp and
// MainDlgEdit.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/program_text.h"
#include "framework/Dialog.h"
#include "framework/ImageList.h"
#include "framework/TabCtrl.h"
#include "ui/CasePage.h"
#include "ui/CharCodePage.h"
#include "ui/CodingPage.h"
#include "ui/LinkLabel.h"
#include "ui/RadixPage.h"

class CMenu;

class CMainDlg : public CDialog {
 public:
  explicit CMainDlg(CWnd* parent = nullptr);

  CLinkLabel m_link;
  IconHandle m_hIcon;
  CCasePage m_casePage;
  CTabCtrl m_tab;
  CImageList m_imageList;
  CCharCodePage m_charCodePage;
  CRadixPage m_radixPage;
  CCodingPage m_codingPage;

  bool OnInitDialog() override;
  // Reads the file at `path` into the showing text page and converts it, as File ->
  // 打开 does once a file is chosen (also for a file named on the command line or
  // dropped on the window): in `encoding`, or without one in the encoding it is
  // recognised to be in. A file that cannot be read raises CFileException, and one
  // that is not text of its encoding is refused with a message; either leaves
  // everything as it was.
  void OpenTextFile(const std::filesystem::path& path, std::optional<TextFileEncoding> encoding = std::nullopt);
  // A file to open as File -> 打开 would, once the window shows: the file named on the
  // command line. Set before the window is made.
  std::filesystem::path m_fileToOpen;
  // Enter outside a multi-line edit sends IDOK; it must not end the program and take
  // the user's text with it. Only Exit ends the run with IDOK.
  void OnOK() override {}

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  const MessageMapBase* GetMessageMap() const override;

 private:
  // Window and tabs (MainDlg.cpp).
  void OnSysCommand(unsigned id, std::intptr_t param);
  void OnPaint();
  IconHandle OnQueryDragIcon();
  void OnSelChangeTab(LResult* result);
  void ShowSelectedPage();
  void ShowPage(CDialog& page);
  void OnInitMenuPopup(CMenu* popup, unsigned index, bool systemMenu);
  void OnExit();
  void OnSetSeparator();
  void OnAbout();
  void OnVersionUpdate();

  // The text page that is showing: the character-code page, else the case page, else
  // the coding page, else none (the number-base page is showing).
  TextPageCommands* ShowingTextPage();

  // File commands (MainDlgFile.cpp).
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  // The encoding Save's 自动 writes the showing page's output in: the text's own, as
  // it was opened, else the system's; codes, which are ASCII text, never in UTF-16.
  TextFileEncoding AutomaticSaveEncoding() const;
  // Tells the user why `content` cannot be saved in `encoding` (`bad` from
  // WriteTextFileBytes).
  void ReportUnsavable(std::string_view content, const BadText& bad, TextFileEncoding encoding);

  // The encoding of the file the shared text was last opened from, until New.
  std::optional<TextFileEncoding> m_openedEncoding;

  // Files from the desktop (MainDlgDesktop.cpp): the command line's file and files
  // dropped on the window.
  void OnOpenGivenFile();
  void OnDropFiles(const std::vector<std::filesystem::path>& files);

  // Edit commands (MainDlgEdit.cpp).
  void OnEditUndo();
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
};
