// The Win32 multi-line text box on real windows: the dialogs' edits made from the
// program's own class, and the advances of the GBK characters that its wrap, its
// painting and its hit tests share.
#include "framework/win32/Win32.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/Dialog.h"
#include "framework/Text.h"
#include "framework/testing/Driver.h"
#include "framework/win32/Win32GlyphAdvances.h"
#include "framework/win32/Win32TextBox.h"
#include "res/resource.h"

namespace {

class MainWindow : public CDialog {
 public:
  MainWindow() : CDialog(IDD_MAIN_DIALOG) {}
};

class CodesPage : public CDialog {
 public:
  CodesPage() : CDialog(IDD_CHARCODE_PAGE) {}
};

class RadixPage : public CDialog {
 public:
  RadixPage() : CDialog(IDD_RADIX_PAGE) {}
};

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

HFONT DialogFont(HWND control) { return reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)); }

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
      EXPECT_EQ(::GetClassLongPtrW(box, GCLP_HMODULE), reinterpret_cast<ULONG_PTR>(win32::ResourceInstance()));
    }
    // A single-line edit is the system's, as before: it takes text and reports it.
    HWND number = ::GetDlgItem(win32::Hwnd(radix.m_hWnd), IDC_NUMBER);
    ::SetWindowTextW(number, L"123");
    EXPECT_EQ(win32::WindowTextW(number), L"123");
    EXPECT_FALSE(win32::IsTextBox(number));
  });
}

TEST(GlyphAdvances, EachCharacterAsGdiMeasuresItAlone) {
  MainWindow main;
  CodesPage codes;
  RunModal(main, [&] {
    ASSERT_TRUE(codes.Create(IDD_CHARCODE_PAGE, &main));
    HFONT font = DialogFont(::GetDlgItem(win32::Hwnd(codes.m_hWnd), IDC_INPUT));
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
        {"a lone line feed, shown by its sign", '\n', L'\u240A'},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(win32::ShownUnit(c.code), c.shown);
      const int advance = c.code < 0x100 ? advances.Single(static_cast<unsigned char>(c.code)) : advances.Double(c.code);
      EXPECT_EQ(advance, ExtentOf(advances.Font(), c.shown));
      EXPECT_GT(advance, 0);
    }
    // A lead byte before a byte that cannot follow it is no character: a "?".
    EXPECT_EQ(win32::ShownUnit(0x817F), L'?');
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
