// Small dialogs on the program's real templates, for the framework's tests: they bind
// a few members and record the notifications that reach their message maps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/testing/Hooks.h"
#include "framework/MessageMap.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"

// A notification as it reached a map, with the control's text at that moment and
// whether the program was inside a write of its own then.
struct Seen {
  int id;
  std::string text;
  bool insideWrite;
  bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.id << ", \"" << s.text << "\", " << (s.insideWrite ? "inside" : "outside") << "}";
}

// A page on a real template that records the change notifications reaching its map.
class RecordingPage : public CDialog {
 public:
  explicit RecordingPage(unsigned templateId) : CDialog(templateId) {}

  std::vector<Seen> m_seen;
  bool m_writing = false;

  // Writes the members to the controls, noting that the program is writing.
  void WriteBack() {
    m_writing = true;
    UpdateData(false);
    m_writing = false;
  }

 protected:
  void Record(int id) { m_seen.push_back({id, CWnd(GetDlgItem(id)).GetWindowText(), m_writing}); }
};

// The number-base page's template (single-line edits).
class NumberPage : public RecordingPage {
 public:
  NumberPage() : RecordingPage(IDD_RADIX_PAGE) {}

  std::string m_input;
  std::string m_binary;
  int m_rewrites = 0;  // how often the input's handler writes the input again

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NUMBER, m_input);
    DDX_Text(pDX, IDC_BINARY, m_binary);
  }
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<NumberPage> map{
        EnChange(IDC_NUMBER, &NumberPage::OnNumber),
        EnChange(IDC_BINARY, &NumberPage::OnBinary),
    };
    return &map;
  }

 private:
  void OnNumber() {
    Record(IDC_NUMBER);
    if (m_rewrites > 0) {
      --m_rewrites;
      CWnd field(GetDlgItem(IDC_NUMBER));
      field.SetWindowText(field.GetWindowText() + "!");
    }
  }
  void OnBinary() { Record(IDC_BINARY); }
};

// The character-code page's template (multi-line edits, a radio group, buttons).
class CodesPage : public RecordingPage {
 public:
  CodesPage() : RecordingPage(IDD_CHARCODE_PAGE) {}

  std::string m_input;
  std::string m_output;
  int m_choice = -1;
  std::vector<int> m_clicks;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_INPUT, m_input);
    DDX_Text(pDX, IDC_OUTPUT, m_output);
    DDX_Radio(pDX, IDC_RADIO_BINARY, m_choice);
  }
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<CodesPage> map{
        EnChange(IDC_INPUT, &CodesPage::OnInput),
        EnChange(IDC_OUTPUT, &CodesPage::OnOutput),
        BnClicked(IDC_RADIO_BINARY, &CodesPage::OnBinary),
        BnClicked(IDC_RADIO_OCTAL, &CodesPage::OnOctal),
        BnClicked(IDC_RADIO_DECIMAL, &CodesPage::OnDecimal),
        BnClicked(IDC_RADIO_HEX, &CodesPage::OnHex),
        BnClicked(IDC_CLEAR, &CodesPage::OnClear),
    };
    return &map;
  }

 private:
  void OnInput() { Record(IDC_INPUT); }
  void OnOutput() { Record(IDC_OUTPUT); }
  void OnBinary() { m_clicks.push_back(IDC_RADIO_BINARY); }
  void OnOctal() { m_clicks.push_back(IDC_RADIO_OCTAL); }
  void OnDecimal() { m_clicks.push_back(IDC_RADIO_DECIMAL); }
  void OnHex() { m_clicks.push_back(IDC_RADIO_HEX); }
  void OnClear() { m_clicks.push_back(IDC_CLEAR); }
};

// The main window's template with no handlers of its own but those a test gives it.
class MainHost : public CDialog {
 public:
  MainHost() : CDialog(IDD_MAIN_DIALOG) {}
  std::vector<unsigned> m_commands;  // commands that reached the map, in order
  std::vector<unsigned> m_popups;    // pull-down menus opened (their positions)
  int m_tabChanges = 0;
  int m_tabChangesAsked = 0;      // TCN_SELCHANGING
  bool m_refuseTabChange = false;  // the answer to TCN_SELCHANGING
  bool m_takeCancel = false;  // IDCANCEL is handled by the map and ends nothing

 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<MainHost> map{
        OnCommand(ID_FILE_NEW, &MainHost::OnNew),
        OnCommand(IDCANCEL, &MainHost::OnCancelCommand),
        WmInitMenuPopup(&MainHost::OnInitMenuPopup),
        TcnSelChanging(IDC_TAB, &MainHost::OnTabChanging),
        TcnSelChange(IDC_TAB, &MainHost::OnTabChange),
        BnClicked(IDC_SET_SEPARATOR, &MainHost::OnSeparatorButton),
        OnCommand(IDM_ABOUTBOX, &MainHost::OnAppended),
    };
    return &map;
  }

 private:
  void OnNew() { m_commands.push_back(ID_FILE_NEW); }
  void OnCancelCommand() {
    m_commands.push_back(IDCANCEL);
    if (!m_takeCancel) EndDialog(IDCANCEL);
  }
  void OnInitMenuPopup(CMenu*, unsigned index, bool) { m_popups.push_back(index); }
  void OnTabChanging(LResult* result) {
    ++m_tabChangesAsked;
    *result = m_refuseTabChange ? 1 : 0;
  }
  void OnTabChange(LResult* result) {
    ++m_tabChanges;
    *result = 0;
  }
  void OnSeparatorButton() { m_commands.push_back(IDC_SET_SEPARATOR); }
  void OnAppended() { m_commands.push_back(IDM_ABOUTBOX); }
};

// A static subclassed by a CWnd: its paints and mouse go through that CWnd's map, and
// Default() runs the static's own processing.
class Label : public CWnd {
 public:
  int m_paints = 0;
  std::vector<CPoint> m_moves;
  int m_presses = 0;
  FontDescription m_font;
  CursorHandle m_hand = AfxGetApp() != nullptr ? AfxGetApp()->LoadStandardCursor(StandardCursor::Hand) : nullptr;

 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<Label> map{
        WmPaint(&Label::OnPaint),
        WmMouseMove(&Label::OnMouseMove),
        WmLButtonDown(&Label::OnLButtonDown),
    };
    return &map;
  }

 private:
  void OnPaint() {
    CPaintDC dc(this);
    ++m_paints;
    m_font = dc.GetCurrentFontDescription();
    dc.SetTextColor(MakeRgb(0, 0, 255));
    EXPECT_EQ(dc.SetBkColor(GetSysColor(SysColor::ButtonFace)), MakeRgb(255, 255, 255));
    EXPECT_TRUE(dc.TextOut(0, 0, "link"));
  }
  void OnMouseMove(unsigned, CPoint point) {
    m_moves.push_back(point);
    SetCursor(m_hand);
    Default();
  }
  void OnLButtonDown(unsigned, CPoint) {
    ++m_presses;
    Default();
  }
};

// Runs `page` as a child of a running main-window template, like the program's pages.
template <class Page>
int OnPage(Page& page, const std::function<void(MainHost&, Driver&)>& scenario) {
  MainHost host;
  return RunModal(host, [&] {
    ASSERT_TRUE(page.Create(page.GetTemplateId(), &host));
    page.ShowWindow(SW_SHOW);
    Driver driver(page);
    scenario(host, driver);
  });
}
