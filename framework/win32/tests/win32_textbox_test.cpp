// The Win32 multi-line text box on real windows: the dialogs' edits made from the
// program's own class; the edit messages it answers in UTF-16 characters; the mouse,
// the wheel, the scroll bar and the keys that only a view has; the input method's
// committed text, in the box and in the system's single-line edits with a limit; its
// painting; and the advances of the GBK characters that its wrap, its painting and its
// hit tests share.
#include "framework/win32/Win32.h"

#include <imm.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/testing/Hooks.h"
#include "framework/MessageMap.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "framework/win32/GlyphAdvances.h"
#include "framework/win32/TextBox.h"
#include "res/resource.h"

namespace {

class MainWindow : public CDialog {
 public:
  MainWindow() : CDialog(IDD_MAIN_DIALOG) {}
};

// The character-code page's template, counting the input's change notifications.
class CodesPage : public CDialog {
 public:
  CodesPage() : CDialog(IDD_CHARCODE_PAGE) {}
  int m_changes = 0;

 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<CodesPage> map{EnChange(IDC_INPUT, &CodesPage::OnInputChange)};
    return &map;
  }

 private:
  void OnInputChange() { ++m_changes; }
};

class RadixPage : public CDialog {
 public:
  RadixPage() : CDialog(IDD_RADIX_PAGE) {}
};

// Runs `scenario` with the character-code page showing in the main window.
void OnCodesPage(const std::function<void(CodesPage& page, HWND input, Driver& driver)>& scenario) {
  MainWindow main;
  CodesPage page;
  RunModal(main, [&] {
    ASSERT_TRUE(page.Create(IDD_CHARCODE_PAGE, &main));
    page.ShowWindow(SW_SHOW);
    Driver driver(page);
    Driver::ProcessEvents();
    scenario(page, ::GetDlgItem(win32::Hwnd(page.m_hWnd), IDC_INPUT), driver);
  });
}

// Lets the box's timers and paints run for a while, as the modal loop would.
void PumpFor(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < milliseconds) {
    Driver::ProcessEvents();
    ::Sleep(10);
  }
}

std::pair<int, int> SelectionOf(HWND box) {
  int start = 0;
  int end = 0;
  CEdit(win32::Handle(box)).GetSel(start, end);
  return {start, end};
}

// Where the character with this index shows, in the box's client coordinates.
POINT PositionOf(HWND box, int charIndex) {
  const LRESULT at = ::SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(charIndex), 0);
  return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

LPARAM At(POINT point) { return MAKELPARAM(point.x, point.y); }

int LineHeightOf(HWND box) {
  return win32::GlyphAdvances::For(reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0))).LineHeight();
}

// Numbered lines "line 0\r\n" ... of the given count.
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// A GBK code from its two bytes as the program's text holds them.
unsigned CodeOf(const std::string& gbk) {
  return static_cast<unsigned char>(gbk[0]) << 8 | static_cast<unsigned char>(gbk[1]);
}

int ExtentOf(HFONT font, wchar_t unit) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ before = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, &unit, 1, &size);
  ::SelectObject(dc, before);
  ::ReleaseDC(nullptr, dc);
  return size.cx;
}

// ---- the class ----------------------------------------------------------------------

TEST(TextBoxClass, TheTemplatesMultiLineEditsAreOursTheOthersTheSystems) {
  MainWindow main;
  CodesPage codes;
  RadixPage radix;
  RunModal(main, [&] {
    ASSERT_TRUE(codes.Create(IDD_CHARCODE_PAGE, &main));
    ASSERT_TRUE(radix.Create(IDD_RADIX_PAGE, &main));
    for (int id : {IDC_INPUT, IDC_OUTPUT}) {
      HWND box = ::GetDlgItem(win32::Hwnd(codes.m_hWnd), id);
      EXPECT_EQ(win32::ClassName(box), L"Edit");
      EXPECT_TRUE(win32::IsTextBox(box));
      EXPECT_NE(::SendMessageW(box, WM_GETFONT, 0, 0), 0) << "the dialog's font";
    }
    // A single-line edit is the system's, as before: it takes text and reports it.
    HWND number = ::GetDlgItem(win32::Hwnd(radix.m_hWnd), IDC_NUMBER);
    EXPECT_FALSE(win32::IsTextBox(number));
    ::SetWindowTextW(number, L"123");
    EXPECT_EQ(win32::WindowTextW(number), L"123");
  });
}

// ---- the messages -------------------------------------------------------------------

// Windows' messages count UTF-16 characters; every GBK character is one.
TEST(TextBoxMessages, CharactersForWhoeverAsksByMessage) {
  OnCodesPage([](CodesPage& page, HWND box, Driver& driver) {
    ::SetWindowTextW(box, L"中文AB\r\nC");
    EXPECT_EQ(page.m_changes, 0) << "a program's write";
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中文AB\r\nC"));
    EXPECT_EQ(::GetWindowTextLengthW(box), 7);
    wchar_t cut[4] = {};
    EXPECT_EQ(::GetWindowTextW(box, cut, 4), 3);
    EXPECT_EQ(std::wstring(cut), L"中文A");

    ::SendMessageW(box, EM_SETSEL, 1, 3);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(SelectionOf(box), (std::pair<int, int>(2, 5))) << "in bytes";
    EXPECT_EQ(::SendMessageW(box, EM_LINEFROMCHAR, 6, 0), 1);
    EXPECT_EQ(::SendMessageW(box, EM_LINEINDEX, 1, 0), 6);
    EXPECT_EQ(::SendMessageW(box, EM_GETLINECOUNT, 0, 0), 2);

    // A replacement is the user's kind of change: one report, and undone by EM_UNDO.
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"和"));
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中和B\r\nC"));
    EXPECT_EQ(page.m_changes, 1);
    EXPECT_EQ(::SendMessageW(box, EM_CANUNDO, 0, 0), TRUE);
    EXPECT_EQ(::SendMessageW(box, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中文AB\r\nC"));
    EXPECT_EQ(page.m_changes, 2);

    // Cut, copy and paste by message, through the clipboard.
    ::SendMessageW(box, EM_SETSEL, 0, 2);
    ::SendMessageW(box, WM_CUT, 0, 0);
    EXPECT_EQ(Driver::ClipboardText(), GbkFromUtf8("中文"));
    EXPECT_EQ(driver.Text(IDC_INPUT), "AB\r\nC");
    ::SendMessageW(box, EM_SETSEL, 5, 5);
    ::SendMessageW(box, WM_PASTE, 0, 0);
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("AB\r\nC中文"));
    ::SendMessageW(box, EM_SETSEL, 0, 1);
    ::SendMessageW(box, WM_COPY, 0, 0);
    EXPECT_EQ(Driver::ClipboardText(), "A");
    EXPECT_EQ(page.m_changes, 4);
  });
}

// The limit counts the bytes of the code-page text; what would pass it is refused
// whole, never cut: a key with a beep, a paste with a message.
TEST(TextBoxMessages, TextPastTheLimitIsRefusedWhole) {
  OnCodesPage([](CodesPage& page, HWND box, Driver& driver) {
    std::vector<std::string> asked;
    hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& request) {
      asked.push_back(request.text);
      return IDOK;
    });
    CEdit(win32::Handle(box)).LimitText(5);
    driver.Type(IDC_INPUT, GbkFromUtf8("中文") + "x");
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中文") + "x");
    driver.Type(IDC_INPUT, "y");
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中文") + "x");
    EXPECT_TRUE(asked.empty()) << "a key past the limit only beeps";
    Driver::SetClipboardText("12");
    driver.Press(IDC_INPUT, Key::Home);
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中文") + "x");
    EXPECT_EQ(asked, (std::vector<std::string>{LoadResourceString(IDS_TEXT_BOX_LIMIT)}))
        << "a paste past the limit is told, not only beeped";
    EXPECT_EQ(page.m_changes, 3);
    // The program's own write is not the user's: it is taken whole.
    CWnd(win32::Handle(box)).SetWindowText("0123456789");
    EXPECT_EQ(driver.Text(IDC_INPUT), "0123456789");
  });
}

// ---- the mouse, the wheel and the scroll bar ----------------------------------------

TEST(TextBoxMouse, ClickDragAndDoubleClick) {
  OnCodesPage([](CodesPage&, HWND box, Driver&) {
    CWnd(win32::Handle(box)).SetWindowText(GbkFromUtf8("hello world\r\n中文字"));
    struct Case {
      const char* name;
      int charIndex;  // the character clicked
      int dx;         // pixels right of its left edge
      int caret;      // bytes
    };
    const int wide = ExtentOf(win32::GlyphAdvances::For(reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0))).Font(), L'中');
    const Case cases[] = {
        {"left half of a letter: before it", 1, 1, 1},
        {"the second line's first character, right half: after it", 13, wide - 2, 15},
        {"past the end of a line: its end", 10, 200, 11},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      POINT at = PositionOf(box, c.charIndex);
      at.x += c.dx;
      at.y += 1;
      ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, At(at));
      ::SendMessageW(box, WM_LBUTTONUP, 0, At(at));
      EXPECT_EQ(SelectionOf(box), (std::pair<int, int>(c.caret, c.caret)));
      EXPECT_EQ(::GetFocus(), box);
    }
    // A drag selects from where the button went down.
    POINT from = PositionOf(box, 0);
    POINT to = PositionOf(box, 5);
    from.y += 1;
    to.y += 1;
    ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    ::SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, At(to));
    ::SendMessageW(box, WM_LBUTTONUP, 0, At(to));
    EXPECT_EQ(SelectionOf(box), (std::pair<int, int>(0, 5)));
    // A double click selects the word under it.
    POINT word = PositionOf(box, 8);
    word.y += 1;
    ::SendMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, At(word));
    ::SendMessageW(box, WM_LBUTTONUP, 0, At(word));
    EXPECT_EQ(SelectionOf(box), (std::pair<int, int>(6, 11)));
  });
}

TEST(TextBoxMouse, DraggingBelowTheBoxScrollsAndSelects) {
  OnCodesPage([](CodesPage&, HWND box, Driver&) {
    CWnd(win32::Handle(box)).SetWindowText(Lines(200));
    RECT client{};
    ::GetClientRect(box, &client);
    ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 1));
    ::SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, client.bottom + 20));
    PumpFor(400);
    const int first = static_cast<int>(::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
    ::SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, client.bottom + 20));
    EXPECT_GT(first, 0);
    const auto [start, end] = SelectionOf(box);
    EXPECT_EQ(start, 0);
    EXPECT_GT(end, 0);
    // The selection ends on the last line that shows; it stops growing with the button up.
    const int caretLine = static_cast<int>(::SendMessageW(box, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
    EXPECT_GE(caretLine, first);
    PumpFor(150);
    EXPECT_EQ(::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), first);
  });
}

TEST(TextBoxScrolling, WheelScrollBarAndPageKeys) {
  OnCodesPage([](CodesPage&, HWND box, Driver& driver) {
    CWnd(win32::Handle(box)).SetWindowText(Lines(200));
    RECT client{};
    ::GetClientRect(box, &client);
    const int visible = client.bottom / LineHeightOf(box);
    UINT perNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    auto first = [&] { return static_cast<int>(::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0)); };
    struct Case {
      const char* name;
      std::function<void()> act;
      int first;
    };
    const Case cases[] = {
        {"a notch of the wheel down", [&] { ::SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); },
         static_cast<int>(perNotch)},
        {"half a notch more: nothing yet", [&] { ::SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA / 2), 0); },
         static_cast<int>(perNotch)},
        {"the other half", [&] { ::SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA / 2), 0); },
         2 * static_cast<int>(perNotch)},
        {"the bar's line up", [&] { ::SendMessageW(box, WM_VSCROLL, SB_LINEUP, 0); }, 2 * static_cast<int>(perNotch) - 1},
        {"the bar's top", [&] { ::SendMessageW(box, WM_VSCROLL, SB_TOP, 0); }, 0},
        {"the bar's page down", [&] { ::SendMessageW(box, WM_VSCROLL, SB_PAGEDOWN, 0); }, visible},
        {"the bar's bottom: the last page", [&] { ::SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0); }, 201 - visible},
        {"the caret put at the start shows", [&] { CEdit(win32::Handle(box)).SetSel(0, 0); }, 0},
        {"Down inside the page scrolls nothing", [&] { driver.Press(IDC_INPUT, Key::Down); }, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      c.act();
      EXPECT_EQ(first(), c.first);
    }
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(box, SB_VERT, &bar));
    EXPECT_EQ(bar.nMax, 200);
    EXPECT_EQ(static_cast<int>(bar.nPage), visible);
  });
}

// ---- the keys -----------------------------------------------------------------------

TEST(TextBoxKeys, TabGoesToTheNextControlAndTheArrowsKeepTheColumn) {
  OnCodesPage([](CodesPage& page, HWND box, Driver& driver) {
    CWnd(win32::Handle(box)).SetWindowText("abcdef\r\nab\r\nabcdef");
    CEdit(win32::Handle(box)).SetSel(5, 5);
    driver.Press(IDC_INPUT, Key::Down);
    EXPECT_EQ(SelectionOf(box), (std::pair<int, int>(10, 10))) << "the end of the short line";
    driver.Press(IDC_INPUT, Key::Down);
    EXPECT_EQ(SelectionOf(box), (std::pair<int, int>(17, 17))) << "back in the wanted column";
    driver.Press(IDC_INPUT, Key::Up);
    driver.Press(IDC_INPUT, Key::Up);
    EXPECT_EQ(SelectionOf(box), (std::pair<int, int>(5, 5)));
    EXPECT_EQ(page.m_changes, 0);

    driver.Press(IDC_INPUT, Key::Tab);
    EXPECT_NE(::GetFocus(), box);
    EXPECT_EQ(driver.Text(IDC_INPUT), "abcdef\r\nab\r\nabcdef") << "Tab types nothing";
  });
}

// ---- the input method ---------------------------------------------------------------

// The input method's committed text reaches the box as one change, in GBK, and a
// character GBK lacks as its four-byte code.
TEST(TextBoxInputMethod, TheCommittedTextIsTypedOnce) {
  OnCodesPage([](CodesPage& page, HWND box, Driver& driver) {
    ::SetFocus(box);
    HIMC context = ::ImmGetContext(box);
    ASSERT_NE(context, nullptr);
    const std::wstring result = L"中文\U0001F600";
    ASSERT_TRUE(::ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(result.c_str()),
                                           static_cast<DWORD>(result.size() * sizeof(wchar_t)), nullptr, 0));
    ::ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    ::ImmReleaseContext(box, context);
    Driver::ProcessEvents();
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中文") + "\x94\x39\xFC\x36");
    EXPECT_EQ(page.m_changes, 1);
  });
}

// A single-line edit's limit holds for what an input method commits too: refused whole,
// with the message, as a paste is.
TEST(TextBoxInputMethod, ASingleLineEditsLimitHoldsForTheCommittedText) {
  std::vector<std::string> asked;
  hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& request) {
    asked.push_back(request.text);
    return IDOK;
  });
  MainWindow main;
  RadixPage radix;
  RunModal(main, [&] {
    ASSERT_TRUE(radix.Create(IDD_RADIX_PAGE, &main));
    radix.ShowWindow(SW_SHOW);
    Driver driver(radix);
    HWND field = ::GetDlgItem(win32::Hwnd(radix.m_hWnd), IDC_NUMBER);
    CEdit(win32::Handle(field)).LimitText(3);
    driver.Type(IDC_NUMBER, "1");
    ::SetFocus(field);
    auto commit = [&](const std::wstring& result) {
      HIMC context = ::ImmGetContext(field);
      ASSERT_NE(context, nullptr);
      ASSERT_TRUE(::ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(result.c_str()),
                                             static_cast<DWORD>(result.size() * sizeof(wchar_t)), nullptr, 0));
      ::ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
      ::ImmReleaseContext(field, context);
      Driver::ProcessEvents();
    };
    commit(L"中文");
    EXPECT_EQ(driver.Text(IDC_NUMBER), "1") << "four bytes do not fit in two";
    EXPECT_EQ(asked, (std::vector<std::string>{LoadResourceString(IDS_TEXT_BOX_LIMIT)}));
    commit(L"中");
    EXPECT_EQ(driver.Text(IDC_NUMBER), GbkFromUtf8("1中")) << "two do";
  });
  hooks::SetMessageBoxHook({});
}

// What the input method is composing shows at the caret and is not the text: nothing
// is reported until it is committed, and a write of the program's ends it.
TEST(TextBoxInputMethod, TheCompositionIsNotTheTextUntilCommitted) {
  OnCodesPage([](CodesPage& page, HWND box, Driver& driver) {
    CWnd(win32::Handle(box)).SetWindowText("ab");
    ::SetFocus(box);
    CEdit(win32::Handle(box)).SetSel(2, 2);
    POINT plain{};
    ::GetCaretPos(&plain);
    HIMC context = ::ImmGetContext(box);
    ASSERT_NE(context, nullptr);
    std::wstring pinyin = L"zhong";
    ASSERT_TRUE(::ImmSetCompositionStringW(context, SCS_SETSTR, pinyin.data(),
                                           static_cast<DWORD>(pinyin.size() * sizeof(wchar_t)), nullptr, 0));
    Driver::ProcessEvents();
    EXPECT_EQ(driver.Text(IDC_INPUT), "ab");
    EXPECT_EQ(page.m_changes, 0);
    POINT composing{};
    ::GetCaretPos(&composing);
    EXPECT_GT(composing.x, plain.x) << "the caret at the composition's end";
    EXPECT_EQ(composing.y, plain.y);

    CWnd(win32::Handle(box)).SetWindowText("ab");
    CEdit(win32::Handle(box)).SetSel(2, 2);
    Driver::ProcessEvents();
    POINT after{};
    ::GetCaretPos(&after);
    EXPECT_EQ(after.x, plain.x) << "the composition ended with the write";
    ::ImmReleaseContext(box, context);
    EXPECT_EQ(driver.Text(IDC_INPUT), "ab");
  });
}

// ---- the painting -------------------------------------------------------------------

// The text shows in the window's colours, the selection in the highlight's, and only
// while the box has the focus.
TEST(TextBoxPainting, TheSelectionShowsWhileTheBoxHasTheFocus) {
  OnCodesPage([](CodesPage&, HWND box, Driver&) {
    CWnd(win32::Handle(box)).SetWindowText(GbkFromUtf8("中文中文中文"));
    CEdit(win32::Handle(box)).SetSel(0, 4);
    RECT client{};
    ::GetClientRect(box, &client);
    HDC screen = ::GetDC(box);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ before = ::SelectObject(dc, bitmap);
    auto colourAt = [&](int charIndex) {
      ::SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
      POINT at = PositionOf(box, charIndex);
      // Between the strokes of the character: a pixel at its very top left.
      return ::GetPixel(dc, at.x, at.y);
    };
    ::SetFocus(box);
    EXPECT_EQ(colourAt(1), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(colourAt(3), ::GetSysColor(COLOR_WINDOW));
    ::SetFocus(nullptr);
    EXPECT_EQ(colourAt(1), ::GetSysColor(COLOR_WINDOW));
    ::SelectObject(dc, before);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(box, screen);
  });
}

// A character beyond U+FFFF is painted inside its own cell, whether the font has its
// glyph or shows its two units as boxes: the spaces after it stay blank.
TEST(TextBoxPainting, ACharacterBeyondU0000FFFFStaysInItsCell) {
  OnCodesPage([](CodesPage&, HWND box, Driver&) {
    for (const char* text : {"😀     ", "𠀀     ", "中😀     "}) {
      SCOPED_TRACE(text);
      CWnd(win32::Handle(box)).SetWindowText(GbkFromUtf8(text));
      RECT client{};
      ::GetClientRect(box, &client);
      HDC screen = ::GetDC(box);
      HDC dc = ::CreateCompatibleDC(screen);
      HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
      HGDIOBJ before = ::SelectObject(dc, bitmap);
      ::SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
      // The first four spaces, where the pair's second unit would land if drawn after it.
      const int units = static_cast<int>(win32::WideFromGbk(GbkFromUtf8(text)).find(L' '));
      const POINT from = PositionOf(box, units);
      const POINT to = PositionOf(box, units + 4);
      ASSERT_GT(to.x, from.x);
      int inked = 0;
      for (int x = from.x; x < to.x; ++x) {
        for (int y = from.y; y < from.y + LineHeightOf(box); ++y) inked += ::GetPixel(dc, x, y) != ::GetSysColor(COLOR_WINDOW);
      }
      EXPECT_EQ(inked, 0);
      ::SelectObject(dc, before);
      ::DeleteObject(bitmap);
      ::DeleteDC(dc);
      ::ReleaseDC(box, screen);
    }
  });
}

// The client area's pixels, as 32-bit colours row by row.
std::vector<DWORD> PixelsOf(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  return pixels;
}

// The first row of pixels where what the box shows differs from a painting of the
// whole box now, or -1: a change repaints only the lines it touched, and every line
// it touched must be among them.
int FirstStaleRow(HWND box) {
  ::UpdateWindow(box);
  RECT client{};
  ::GetClientRect(box, &client);
  HDC window = ::GetDC(box);
  HDC dc = ::CreateCompatibleDC(window);
  HBITMAP shown = ::CreateCompatibleBitmap(window, client.right, client.bottom);
  HBITMAP whole = ::CreateCompatibleBitmap(window, client.right, client.bottom);
  HGDIOBJ before = ::SelectObject(dc, shown);
  ::HideCaret(box);  // the caret is the system's, drawn over the text
  ::BitBlt(dc, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
  ::ShowCaret(box);
  ::SelectObject(dc, whole);
  ::SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  ::SelectObject(dc, before);
  const std::vector<DWORD> a = PixelsOf(dc, shown, client.right, client.bottom);
  const std::vector<DWORD> b = PixelsOf(dc, whole, client.right, client.bottom);
  ::DeleteObject(shown);
  ::DeleteObject(whole);
  ::DeleteDC(dc);
  ::ReleaseDC(box, window);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<int>(i / static_cast<std::size_t>(client.right));
  }
  return -1;
}

// After each change the box shows what a painting of the whole box shows, and its
// scroll bar the lines there are and the first that shows.
TEST(TextBoxPainting, EveryChangeShowsAsAWholeRepaintWould) {
  OnCodesPage([](CodesPage&, HWND box, Driver& driver) {
    CEdit edit(win32::Handle(box));
    // Words that wrap over several lines, then short lines, more than the box shows.
    std::string words;
    for (int i = 0; i < 12; ++i) words += GbkFromUtf8("word 中文 ");
    const std::string text = words + "\r\n" + Lines(12);
    auto dragOver = [&](int fromChar, int toChar) {
      POINT from = PositionOf(box, fromChar);
      POINT to = PositionOf(box, toChar);
      from.y += 1;
      to.y += 1;
      ::SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
      ::SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, At(to));
      ::SendMessageW(box, WM_LBUTTONUP, 0, At(to));
    };
    struct Case {
      const char* name;
      std::function<void()> act;
    };
    const Case cases[] = {
        {"typing at the start of wrapped words moves every line's end on",
         [&] { edit.SetSel(0, 0); driver.Type(IDC_INPUT, "xyz"); }},
        {"Backspace takes them back", [&] { for (int i = 0; i < 3; ++i) driver.Press(IDC_INPUT, Key::Backspace); }},
        {"Enter splits the first line", [&] { edit.SetSel(3, 3); driver.Press(IDC_INPUT, Key::Enter); }},
        {"Backspace joins it again", [&] { driver.Press(IDC_INPUT, Key::Backspace); }},
        {"a selection dragged over two lines", [&] { dragOver(2, 40); }},
        {"a shorter one from the same start", [&] { dragOver(2, 6); }},
        {"a click takes it away", [&] { dragOver(8, 8); }},
        {"select all", [&] { driver.Press(IDC_INPUT, Key::SelectAll); }},
        {"the program's selection of one line", [&] { edit.SetSel(5, 9); }},
        {"typing over the selection", [&] { driver.Type(IDC_INPUT, "Q"); }},
        {"the program's write of a part that shows", [&] { edit.ReplaceText(1, 2, GbkFromUtf8("字字字")); }},
        {"the program's write of a part below what shows",
         [&] { const int end = static_cast<int>(driver.Text(IDC_INPUT).size()); edit.ReplaceText(end, end, "tail"); }},
        {"scrolled by the wheel", [&] { ::SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); }},
        {"typing on a line scrolled into view", [&] { edit.SetSel(0, 0); driver.Type(IDC_INPUT, "a"); }},
        {"the text cut down to one short line", [&] { driver.Press(IDC_INPUT, Key::SelectAll); driver.Type(IDC_INPUT, "b"); }},
        {"the program's whole text", [&] { edit.SetWindowText(text); }},
    };
    edit.SetWindowText(text);
    ::SetFocus(box);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      c.act();
      Driver::ProcessEvents();
      EXPECT_EQ(FirstStaleRow(box), -1);
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      bar.fMask = SIF_ALL;
      ASSERT_TRUE(::GetScrollInfo(box, SB_VERT, &bar));
      EXPECT_EQ(bar.nMax, ::SendMessageW(box, EM_GETLINECOUNT, 0, 0) - 1);
      EXPECT_EQ(bar.nPos, ::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
    }
  });
}

// ---- the advances -------------------------------------------------------------------

TEST(GlyphAdvances, EachCharacterAsGdiMeasuresItAlone) {
  OnCodesPage([](CodesPage&, HWND box, Driver&) {
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0));
    win32::GlyphAdvances& advances = win32::GlyphAdvances::For(font);
    struct Case {
      const char* name;
      unsigned code;  // a byte, or lead << 8 | trail
      wchar_t shown;
    };
    const Case cases[] = {
        {"a letter", 'W', L'W'},
        {"a digit", '1', L'1'},
        {"a space", ' ', L' '},
        {"a Chinese character", CodeOf(GbkFromUtf8("中")), L'\u4E2D'},
        {"a full-width comma", CodeOf(GbkFromUtf8("，")), L'\uFF0C'},
        {"the last character of a row", CodeOf(GbkFromUtf8("齄")), L'\u9F44'},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(win32::ShownUnit(c.code), c.shown);
      const int advance = c.code < 0x100 ? advances.Single(static_cast<unsigned char>(c.code)) : advances.Double(c.code);
      EXPECT_EQ(advance, ExtentOf(advances.Font(), c.shown));
      EXPECT_GT(advance, 0);
    }
    // A lead byte before a byte that cannot follow it is no character: a "?"; alone it
    // is a broken character, a "?" in a cell of its own, a pixel wider on each side.
    EXPECT_EQ(win32::ShownUnit(0x817F), L'?');
    EXPECT_EQ(win32::ShownUnit(0xB0), L'?');
    EXPECT_EQ(advances.Single(0xB0), advances.Single('?') + 2);
    EXPECT_EQ(advances.Double(0x817F), advances.Single('?'));
    EXPECT_GE(advances.LineHeight(), ExtentOf(advances.Font(), L'W') / 2);
  });
}

TEST(GlyphAdvances, OneSetPerFontDescription) {
  LOGFONTW description{};
  description.lfHeight = -13;
  description.lfCharSet = GB2312_CHARSET;
  wcscpy(description.lfFaceName, L"SimSun");
  HFONT first = ::CreateFontIndirectW(&description);
  HFONT second = ::CreateFontIndirectW(&description);
  description.lfHeight = -20;
  HFONT larger = ::CreateFontIndirectW(&description);
  win32::GlyphAdvances& a = win32::GlyphAdvances::For(first);
  // Made again, with the first one gone: the same set.
  ::DeleteObject(first);
  EXPECT_EQ(&win32::GlyphAdvances::For(second), &a);
  win32::GlyphAdvances& b = win32::GlyphAdvances::For(larger);
  EXPECT_NE(&b, &a);
  EXPECT_GT(b.LineHeight(), a.LineHeight());
  EXPECT_GT(b.Double(CodeOf(GbkFromUtf8("中"))), a.Double(CodeOf(GbkFromUtf8("中"))));
  ::DeleteObject(second);
  ::DeleteObject(larger);
}

}  // namespace
