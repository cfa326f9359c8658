// Dialogs built from their templates: how commands, keys and the close box reach them,
// the menu bar, the tab control, the list view, a subclassed static, and the modal run.
#include <gtest/gtest.h>

#include "framework/backend/Backend.h"
#include "framework/Gdi.h"
#include "framework/ImageList.h"
#include "framework/ListCtrl.h"
#include "framework/Menu.h"
#include "framework/TabCtrl.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "tests/framework/test_dialogs.h"

namespace {

// The application object that the program has; LoadIcon and the cursors are its.
CWinApp g_app;

// How a run of the main window's template ends, by key, close box or button, with
// the focus on the main window or on a page.
TEST(DialogKeys, EscapeEnterAndTheCloseBox) {
  struct Case {
    const char* what;
    std::function<void(Driver& main, Driver& page)> act;
    int result;          // how the run ends
    bool endsAtOnce;     // inside the scenario
  };
  const Case cases[] = {
      {"Escape on the main window", [](Driver& m, Driver&) { m.Press(IDC_EXIT, Key::Escape); }, IDCANCEL, true},
      {"Escape on a page goes to the main window", [](Driver&, Driver& p) { p.Press(IDC_NUMBER, Key::Escape); },
       IDCANCEL, true},
      {"the close box", [](Driver& m, Driver&) { m.CloseBox(); }, IDCANCEL, true},
      {"Enter in a page's single-line edit is the main window's OK",
       [](Driver&, Driver& p) { p.Press(IDC_NUMBER, Key::Enter); }, IDOK, true},
      {"Enter on a push button clicks it", [](Driver& m, Driver&) { m.Press(IDC_EXIT, Key::Enter); }, IDOK, true},
      {"a push button with no handler does nothing", [](Driver& m, Driver&) { m.Click(IDC_SET_SEPARATOR); },
       IDCANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The template's own dialog with no map: IDOK and IDCANCEL end it through OnOK
    // and OnCancel; the Exit button (1003) is IDOK's by a map entry.
    class Plain : public CDialog {
     public:
      Plain() : CDialog(IDD_MAIN_DIALOG) {}
      const MessageMapBase* GetMessageMap() const override {
        static const MessageMap<Plain> map{BnClicked<Plain>(IDC_EXIT, &Plain::OnOK)};
        return &map;
      }
    } main;
    NumberPage page;
    const int result = RunModal(main, [&] {
      ASSERT_TRUE(page.Create(IDD_RADIX_PAGE, &main));
      page.ShowWindow(SW_SHOW);
      Driver mainDriver(main);
      Driver pageDriver(page);
      c.act(mainDriver, pageDriver);
      EXPECT_EQ(main.IsWindowVisible(), !c.endsAtOnce);
    });
    EXPECT_EQ(result, c.result);
  }
}

// A page never ends or hides itself on Escape, in a single-line or a multi-line edit:
// the main window's map gets IDCANCEL, and its default processing ends the run.
TEST(DialogKeys, EscapeOnAPageGoesToTheMainWindow) {
  auto escape = [](CDialog& page, int id) {
    MainHost host;
    const int result = RunModal(host, [&] {
      ASSERT_TRUE(page.Create(page.GetTemplateId(), &host));
      page.ShowWindow(SW_SHOW);
      Driver driver(page);
      host.m_takeCancel = true;
      driver.Press(id, Key::Escape);
      EXPECT_EQ(host.m_commands, (std::vector<unsigned>{IDCANCEL}));
      EXPECT_TRUE(host.IsWindowVisible());
      EXPECT_TRUE(page.IsWindowVisible());
      host.m_takeCancel = false;
      driver.Press(id, Key::Escape);
      EXPECT_FALSE(host.IsWindowVisible());
    });
    EXPECT_EQ(result, IDCANCEL);
  };
  {
    SCOPED_TRACE("single-line edit");
    NumberPage page;
    escape(page, IDC_NUMBER);
  }
  {
    SCOPED_TRACE("multi-line edit");
    CodesPage page;
    escape(page, IDC_INPUT);
  }
}

TEST(DialogKeys, EnterInTheSeparatorDialogIsOk) {
  class Separator : public CDialog {
   public:
    Separator() : CDialog(IDD_SEPARATOR) {}
    std::string m_text = ",";
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_SEPARATOR, m_text); }
  } dialog;
  const int result = RunModal(dialog, [&] {
    Driver driver(dialog);
    EXPECT_EQ(driver.Text(IDC_SEPARATOR), ",");
    driver.Press(IDC_SEPARATOR, Key::SelectAll);
    driver.Type(IDC_SEPARATOR, ";");
    driver.Press(IDC_SEPARATOR, Key::Enter);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_text, ";");  // OnOK read the controls
}

TEST(DialogMenu, CommandsAndPullDownsReachTheMap) {
  MainHost host;
  RunModal(host, [&] {
    Driver driver(host);
    CMenu bar = host.GetMenu();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar.GetMenuItemCount(), 3);
    EXPECT_EQ(bar.GetMenuString(1), GbkFromUtf8("编辑(&E)"));
    EXPECT_EQ(bar.GetMenuItemID(0), static_cast<unsigned>(-1));  // opens a pull-down
    CMenu file = bar.GetSubMenu(0);
    ASSERT_TRUE(file);
    const unsigned ids[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_FILE_EXIT};
    ASSERT_EQ(file.GetMenuItemCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(file.GetMenuItemID(i), ids[i]) << i;
    EXPECT_EQ(file.GetMenuString(4), GbkFromUtf8("退出"));

    driver.ChooseMenu(ID_FILE_NEW);
    driver.ChooseMenu(ID_HELP_ABOUT);  // no entry: nothing happens
    driver.ChooseMenu(ID_FILE_EXIT);   // no entry: the window stays
    EXPECT_EQ(host.m_commands, (std::vector<unsigned>{ID_FILE_NEW}));
    EXPECT_EQ(host.m_popups, (std::vector<unsigned>{0, 2, 0}));
    EXPECT_TRUE(host.IsWindowVisible());

    // A disabled item cannot be chosen; an appended one routes like the rest.
    EXPECT_TRUE(file.EnableMenuItem(0, false));
    EXPECT_FALSE(file.IsItemEnabled(0));
    driver.ChooseMenu(ID_FILE_NEW);
    CMenu about = bar.GetSubMenu(2);
    EXPECT_TRUE(about.AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(about.AppendMenu(MF_STRING, IDM_ABOUTBOX, GbkFromUtf8("关于...")));
    EXPECT_EQ(about.GetMenuItemCount(), 4);
    driver.ChooseMenu(IDM_ABOUTBOX);
    EXPECT_EQ(host.m_commands, (std::vector<unsigned>{ID_FILE_NEW, IDM_ABOUTBOX}));
  });
}

// The update walk disables an item with no command handler only where asked to.
TEST(DialogMenu, CommandUpdateState) {
  MainHost host;
  RunModal(host, [&] {
    CMenu file = host.GetMenu().GetSubMenu(0);
    CCmdUI state;
    state.m_pMenu = &file;
    state.m_nIndex = 1;  // 打开: no handler in the host's map
    state.m_nID = ID_FILE_OPEN;
    state.DoUpdate(&host, false);
    EXPECT_TRUE(file.IsItemEnabled(1));
    state.DoUpdate(&host, true);
    EXPECT_FALSE(file.IsItemEnabled(1));
    state.m_nIndex = 0;  // 新建 has one
    state.m_nID = ID_FILE_NEW;
    state.DoUpdate(&host, true);
    EXPECT_TRUE(file.IsItemEnabled(0));
  });
}

TEST(TabControl, OnlyTheUsersChangeIsReported) {
  MainHost host;
  RunModal(host, [&] {
    Driver driver(host);
    CTabCtrl tab;
    ASSERT_TRUE(tab.SubclassDlgItem(IDC_TAB, &host));
    CImageList images;
    images.Create(16, 16, ILC_COLOR16, 0, 3);
    EXPECT_EQ(images.Add(AfxGetApp()->LoadIcon(IDI_TAB_CHARCODE)), 0);
    EXPECT_EQ(images.Add(nullptr), -1);
    EXPECT_EQ(images.GetImageCount(), 1);
    EXPECT_EQ(tab.SetImageList(&images), nullptr);
    EXPECT_EQ(tab.InsertItem(0, "one", 0), 0);
    EXPECT_EQ(tab.InsertItem(5, "three", -1), 1);  // past the end: appended
    EXPECT_EQ(tab.InsertItem(1, "two", -1), 1);
    EXPECT_EQ(tab.GetItemCount(), 3);
    EXPECT_EQ(tab.GetItemText(1), "two");
    EXPECT_EQ(tab.GetItemText(2), "three");
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(tab.SetCurSel(2), 0);
    EXPECT_EQ(tab.SetCurSel(7), -1);
    EXPECT_EQ(tab.GetCurSel(), 2);
    EXPECT_EQ(host.m_tabChanges, 0);
    driver.ClickTab(IDC_TAB, 1);
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(host.m_tabChanges, 1);
    driver.ClickTab(IDC_TAB, 1);
    EXPECT_EQ(host.m_tabChanges, 1);
  });
}

// A turn of the tabs by the user asks the dialog first (TCN_SELCHANGING), whichever
// way it comes, and a refusal keeps the tab: nothing turns and nothing is told.
TEST(TabControl, TheDialogMayRefuseTheUsersTurn) {
  struct Case {
    const char* what;
    std::function<void(Driver&)> turn;
  };
  const Case cases[] = {
      {"a click on a tab", [](Driver& d) { d.ClickTab(IDC_TAB, 1); }},
      {"Ctrl+Tab", [](Driver& d) { d.Press(IDC_EXIT, Key::CtrlTab); }},
      {"Ctrl+PageUp", [](Driver& d) { d.Press(IDC_EXIT, Key::CtrlPageUp); }},
      {"the arrow on the row of tabs", [](Driver& d) { d.Press(IDC_TAB, Key::Right); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainHost host;
    RunModal(host, [&] {
      Driver driver(host);
      CTabCtrl tab(host.GetDlgItem(IDC_TAB));
      for (const char* text : {"one", "two", "three"}) tab.InsertItem(tab.GetItemCount(), text, -1);
      tab.SetCurSel(0);
      host.m_refuseTabChange = true;
      c.turn(driver);
      EXPECT_EQ(host.m_tabChangesAsked, 1);
      EXPECT_EQ(tab.GetCurSel(), 0);
      EXPECT_EQ(host.m_tabChanges, 0);
      host.m_refuseTabChange = false;
      c.turn(driver);
      EXPECT_EQ(host.m_tabChangesAsked, 2);
      EXPECT_NE(tab.GetCurSel(), 0);
      EXPECT_EQ(host.m_tabChanges, 1);
    });
  }
}

TEST(ListView, ColumnsAndRows) {
  CDialog dialog(IDD_ASCII_TABLE);
  RunModal(dialog, [&] {
    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_TABLE_LIST, &dialog));
    EXPECT_EQ(list.InsertColumn(0, "a", LVCFMT_CENTER, 80), 0);
    EXPECT_EQ(list.InsertColumn(3, "c", LVCFMT_LEFT, 70), 1);  // past the end: appended
    EXPECT_EQ(list.InsertItem(9, "row0"), 0);                  // likewise
    EXPECT_TRUE(list.SetItemText(0, 1, "cell"));
    // A column put between others moves their cells right with them; the rows' own
    // texts stay in the first column.
    EXPECT_EQ(list.InsertColumn(1, "b", LVCFMT_CENTER, 90), 1);
    ASSERT_EQ(list.GetColumnCount(), 3);
    const char* headings[] = {"a", "b", "c"};
    const int widths[] = {80, 90, 70};
    const int formats[] = {LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_LEFT};
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(list.GetColumnHeading(c), headings[c]);
      EXPECT_EQ(list.GetColumnWidth(c), widths[c]);
      EXPECT_EQ(list.GetColumnFormat(c), formats[c]);
    }
    EXPECT_EQ(list.GetItemText(0, 0), "row0");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    EXPECT_EQ(list.GetItemText(0, 2), "cell");
    EXPECT_EQ(list.InsertItem(0, "first"), 0);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), "row0");
    EXPECT_EQ(list.GetItemText(1, 2), "cell");
    EXPECT_FALSE(list.SetItemText(5, 1, "x"));
    EXPECT_FALSE(list.SetItemText(0, 3, "x"));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetColumnCount(), 3);
  });
}

TEST(SubclassedStatic, PaintAndMouseGoThroughItsMap) {
  MainHost host;
  Label label;
  RunModal(host, [&] {
    ASSERT_TRUE(label.SubclassDlgItem(IDC_LINK, &host));
    Driver driver(host);
    label.Invalidate();
    Driver::ProcessEvents();
    EXPECT_GE(label.m_paints, 1);
    // A fresh painting context has the platform's default font (which one is each
    // backend's own test), not underlined.
    EXPECT_FALSE(label.m_font.faceName.empty());
    EXPECT_NE(label.m_font.height, 0);
    EXPECT_FALSE(label.m_font.underline);

    EXPECT_FALSE(driver.HandCursorOver(IDC_LINK));
    driver.Hover(IDC_LINK);
    ASSERT_EQ(label.m_moves.size(), 1u);
    const CRect client = label.GetClientRect();
    EXPECT_EQ(label.m_moves[0].x, (client.Width() - 1) / 2);
    EXPECT_TRUE(driver.HandCursorOver(IDC_LINK));
    EXPECT_FALSE(driver.HandCursorOver(IDC_EXIT));
    driver.Click(IDC_LINK);
    EXPECT_EQ(label.m_presses, 1);
    EXPECT_EQ(label.GetSafeHwnd(), host.GetDlgItem(IDC_LINK));
  });
  // Gone with its dialog, the control lets go of the label.
  EXPECT_EQ(label.GetSafeHwnd(), nullptr);
}

TEST(ModalRun, HookEndsAndNests) {
  class Inner : public CDialog {
   public:
    Inner() : CDialog(IDD_ABOUTBOX) {}
  };
  class EndsAtOnce : public CDialog {
   public:
    EndsAtOnce() : CDialog(IDD_ABOUTBOX) {}
    bool OnInitDialog() override {
      CDialog::OnInitDialog();
      EndDialog(42);
      return true;
    }
  };
  std::vector<unsigned> runs;
  hooks::SetModalHook([&](CDialog& d) { runs.push_back(d.GetTemplateId()); });
  Inner unanswered;
  EXPECT_EQ(unanswered.DoModal(), IDCANCEL);  // the hook did not end it
  EXPECT_EQ(unanswered.GetSafeHwnd(), nullptr);
  EndsAtOnce ended;
  EXPECT_EQ(ended.DoModal(), 42);
  EXPECT_EQ(runs, (std::vector<unsigned>{IDD_ABOUTBOX}));  // no run for the one ended in OnInitDialog

  runs.clear();
  hooks::SetModalHook([&](CDialog& d) {
    runs.push_back(d.GetTemplateId());
    if (d.GetTemplateId() == IDD_MAIN_DIALOG) {
      Inner inner;
      EXPECT_EQ(inner.DoModal(), IDOK);
      d.EndDialog(7);
    } else {
      Driver(d).Click(IDOK);
    }
  });
  MainHost host;
  EXPECT_EQ(host.DoModal(), 7);
  EXPECT_EQ(runs, (std::vector<unsigned>{IDD_MAIN_DIALOG, IDD_ABOUTBOX}));
  hooks::SetModalHook({});
}

// A modal dialog opened from a running window shows while its run lasts, and its end
// gives the result and takes the dialog's window away, the owner still running. (How
// the owner waits is the platform's: Windows disables it, Qt blocks its input.)
TEST(ModalRun, TheOwnerWaitsForTheDialog) {
  MainHost main;
  const int result = RunModal(main, [&] {
    CDialog inner(IDD_SEPARATOR);
    bool ran = false;
    hooks::SetModalHook([&](CDialog& dialog) {
      ran = true;
      EXPECT_EQ(&dialog, &inner);
      EXPECT_TRUE(dialog.IsWindowVisible());
      Driver(dialog).Click(IDOK);
      EXPECT_FALSE(dialog.IsWindowVisible());
    });
    const int innerResult = inner.DoModal();
    hooks::SetModalHook({});
    EXPECT_TRUE(ran);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_EQ(inner.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_TRUE(main.IsWindowVisible());
  });
  EXPECT_EQ(result, IDCANCEL);  // the scenario did not end the main window
  EXPECT_EQ(main.GetSafeHwnd(), nullptr);
}

// A modal dialog opens centred over the window that owns it, unless its OnInitDialog
// placed it itself.
TEST(ModalRun, ADialogOpensCentredOverItsOwnerUnlessItMovedItself) {
  class Placed : public CDialog {
   public:
    explicit Placed(bool moves) : CDialog(IDD_SEPARATOR), m_moves(moves) {}
    bool OnInitDialog() override {
      CDialog::OnInitDialog();
      if (m_moves) backend::WindowOf(m_hWnd)->MoveTo(3, 4);
      return true;
    }
    bool m_moves;
  };
  const auto centre = [](const CRect& r) { return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  for (const bool moves : {false, true}) {
    SCOPED_TRACE(moves ? "moved by OnInitDialog" : "left where it was made");
    MainHost main;
    RunModal(main, [&] {
      Placed dialog(moves);
      hooks::SetModalHook([&](CDialog& running) {
        backend::Placement placed;
        ASSERT_TRUE(backend::WindowOf(running.m_hWnd)->GetPlacement(nullptr, placed));
        if (moves) {
          EXPECT_EQ(placed.frame.left, 3);
          EXPECT_EQ(placed.frame.top, 4);
        } else {
          // Over the main window's middle, to the few pixels of a frame that the
          // platform may add once the window shows.
          EXPECT_NEAR(centre(placed.frame).x, centre(placed.over).x, 4);
          EXPECT_NEAR(centre(placed.frame).y, centre(placed.over).y, 4);
        }
        running.EndDialog(IDOK);
      });
      EXPECT_EQ(dialog.DoModal(), IDOK);
      hooks::SetModalHook({});
    });
  }
}

TEST(MessageBox, CaptionIsTheAppsNameUnlessGiven) {
  std::vector<hooks::MessageBoxRequest> asked;
  hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& r) {
    asked.push_back(r);
    return IDCANCEL;
  });
  CWnd none;
  EXPECT_EQ(none.MessageBox("text"), IDCANCEL);
  EXPECT_EQ(none.MessageBox("more", "caption", MB_ICONWARNING), IDCANCEL);
  EXPECT_EQ(AfxMessageBox("third", MB_ICONERROR), IDCANCEL);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].caption, "Tarvik");
  EXPECT_EQ(asked[0].type, static_cast<unsigned>(MB_OK));
  EXPECT_EQ(asked[1].caption, "caption");
  EXPECT_EQ(asked[1].type, static_cast<unsigned>(MB_ICONWARNING));
  EXPECT_EQ(asked[2].text, "third");
  EXPECT_EQ(asked[2].caption, AfxGetAppName());
  hooks::SetMessageBoxHook({});
}

// The buttons of each kind of box, in order, with what each answers and its label from
// the string table, and what Escape answers: the same on every backend.
TEST(MessageBox, ButtonSetsByType) {
  struct Case {
    unsigned type;
    std::vector<std::pair<int, const char*>> buttons;
    int escape;
    backend::MessageIcon icon;
  };
  const Case cases[] = {
      {MB_OK, {{IDOK, "确定"}}, IDOK, backend::MessageIcon::None},
      {MB_OKCANCEL | MB_ICONQUESTION, {{IDOK, "确定"}, {IDCANCEL, "取消"}}, IDCANCEL, backend::MessageIcon::Question},
      {MB_ABORTRETRYIGNORE | MB_ICONERROR, {{IDABORT, "中止(&A)"}, {IDRETRY, "重试(&R)"}, {IDIGNORE, "忽略(&I)"}}, 0,
       backend::MessageIcon::Error},
      {MB_YESNOCANCEL, {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}, {IDCANCEL, "取消"}}, IDCANCEL, backend::MessageIcon::None},
      {MB_YESNO | MB_ICONWARNING, {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}}, 0, backend::MessageIcon::Warning},
      {MB_RETRYCANCEL | MB_ICONINFORMATION, {{IDRETRY, "重试(&R)"}, {IDCANCEL, "取消"}}, IDCANCEL,
       backend::MessageIcon::Information},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const backend::MessageBoxContent box = MessageBoxContentOf("text", "caption", c.type);
    EXPECT_EQ(box.type, c.type);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.escapeResult, c.escape);
    ASSERT_EQ(box.buttons.size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_EQ(box.buttons[i].result, c.buttons[i].first);
      EXPECT_EQ(box.buttons[i].label, GbkFromUtf8(c.buttons[i].second));
    }
  }
}

}  // namespace
