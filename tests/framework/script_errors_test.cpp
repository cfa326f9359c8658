// The reader on scripts other than the program's: what the preprocessor and the
// statements accept, and a clear error (file and line) for what they do not.
#include <gtest/gtest.h>

#include <string>

#include "framework/rc/ResourceScript.h"

namespace {

namespace st = rc::style;

// Parses `text` under the name test.rc, with a lambda standing in for the file system. It knows
// three headers and answers nullopt for other names, which the reader reports as an include it
// cannot open. ids.h supplies real ids, self.h includes itself until the depth limit stops it, and
// open.h ends inside an #ifdef, so the error has to name open.h and not the script that includes
// it.
rc::ResourceScript Read(const std::string& text) {
  return rc::ReadResourceScript(text, "test.rc", [](const std::string& name) -> std::optional<std::string> {
    if (name == "ids.h") return "#define IDD_ONE 7\n#define IDC_FIELD 1000\n";
    if (name == "self.h") return "#include \"self.h\"\n";
    if (name == "open.h") return "#ifdef X\n";
    return std::nullopt;
  });
}

// The message of the error that reading `text` gives, or "" when it reads.
std::string ErrorOf(const std::string& text) {
  // Only ScriptError is turned into text; another exception type escapes and fails the calling
  // test. The parsed script itself is dropped.
  try {
    Read(text);
  } catch (const rc::ScriptError& error) {
    return error.what();
  }
  // A script that reads without error gives "", so a bad script that is wrongly accepted shows up
  // as a mismatch with its expected message.
  return "";
}

const char* const kDialogHead = "7 DIALOGEX 0, 0, 100, 50\nBEGIN\n";

TEST(ScriptErrors, BadInputIsReportedWithFileAndLine) {
  struct Case {
    const char* what;
    std::string script;
    const char* error;  // the whole message: file:line: what
  };
  const Case cases[] = {
      {"unknown resource type", "1 BITMAP \"a.bmp\"\n", "test.rc:1: unsupported resource type BITMAP"},
      {"unknown control statement", std::string(kDialogHead) + "  SLIDER 1, 2, 3, 4\nEND\n",
       "test.rc:3: unsupported control statement SLIDER"},
      {"unknown name in a style", std::string(kDialogHead) + "  EDITTEXT 5, 1, 2, 3, 4, ES_SHINY\nEND\n",
       "test.rc:3: unknown name 'ES_SHINY'"},
      {"missing comma", std::string(kDialogHead) + "  EDITTEXT 5, 1, 2 3, 4\nEND\n",
       "test.rc:3: ',' expected after the control's y, found '3'"},
      {"dialog never closed", std::string(kDialogHead) + "  EDITTEXT 5, 1, 2, 3, 4\n",
       "test.rc:4: END missing: DIALOGEX is not closed"},
      {"string not closed", "STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", "test.rc:3: a string is not closed on its line"},
      {"unknown escape", "STRINGTABLE\nBEGIN\n  1 \"a\\qb\"\nEND\n", "test.rc:3: unknown escape \\q in a string"},
      {"not UTF-8", "STRINGTABLE\nBEGIN\n  1 \"\xD6\xD0\"\nEND\n",
       "test.rc:3: a string is not valid UTF-8 (the script is read as code page 65001)"},
      {"another code page", "#pragma code_page(936)\n",
       "test.rc:1: #pragma code_page(936): only code page 65001 is supported (the script must be UTF-8)"},
      {"include that is not there", "#include \"missing.h\"\n",
       "test.rc:1: cannot open the include file \"missing.h\""},
      {"an include including itself", "#include \"self.h\"\n", "self.h:1: #include nested too deeply"},
      {"#if left open in an include", "#include \"open.h\"\n", "open.h:1: this #if has no #endif"},
      {"#endif without #if", "#endif\n", "test.rc:1: #endif without #if"},
      {"#else twice", "#if 1\n#else\n#else\n#endif\n", "test.rc:3: #else after #else"},
      {"macro with parameters", "#define F(x) x\n",
       "test.rc:1: #define F(...): macros with parameters are not supported"},
      {"define defined by itself", "#define A B\n#define B A\nSTRINGTABLE\nBEGIN\n  A \"x\"\nEND\n",
       "test.rc:2: 'A' is defined in terms of itself"},
      {"division by zero", "#if 1 / 0\n#endif\n", "test.rc:1: division by zero"},
      {"#error", "#error stop here\n", "test.rc:1: #error stop here"},
      {"unknown directive", "#line 5\n", "test.rc:1: unsupported directive #line"},
      {"comment never closed", "/* open\n\n", "test.rc:1: a comment opened here is never closed"},
      {"stray character", "1 ICON @\n", "test.rc:1: unexpected '@'"},
      {"a number with letters", "12ab ICON \"x.ico\"\n", "test.rc:1: '12ab' is not a number"},
      {"NOT outside a style", std::string(kDialogHead) + "  EDITTEXT NOT 5, 1, 2, 3, 4\nEND\n",
       "test.rc:3: NOT may only begin a term of a style"},
      {"the same string twice", "STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "test.rc:4: string 1 is defined twice"},
      {"the same dialog twice", std::string(kDialogHead) + "END\n" + kDialogHead + "END\n",
       "test.rc:4: dialog 7 is defined twice"},
      {"MENUEX", "1 MENUEX\nBEGIN\nEND\n", "test.rc:1: unsupported resource type MENUEX"},
      {"menu item without id", "1 MENU\nBEGIN\n POPUP \"a\"\n BEGIN\n  MENUITEM \"b\"\n END\nEND\n",
       "test.rc:6: ',' expected after the menu item's text, found 'END'"},
      {"a coordinate out of range, after an expression", "7 DIALOGEX 0, 2 << 55, 1, 1\n",
       "test.rc:1: the dialog's y is out of range"},
      {"unknown version block", "1 VERSIONINFO\nBEGIN\n BLOCK \"Other\"\n BEGIN\n END\nEND\n",
       "test.rc:3: unknown version block \"Other\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the whole message, so a changed wording, file name or line number fails here.
    EXPECT_EQ(ErrorOf(c.script), c.error);
  }
}

TEST(ScriptErrors, PreprocessorAndStatementsThatAreRead) {
  // The conditionals check themselves: a branch taken wrongly reaches an #error, and the
  // ScriptError leaves Read and fails the test. PICKED must be 1, because ids.h defines IDD_ONE
  // and the true #elif after a taken branch is skipped. The lambda in Read does not know winres.h,
  // so the reader has to pass over that name without asking for it or without failing.
  const rc::ResourceScript script = Read(R"(
// A header with the ids, a skipped system header, and conditionals.
#include "ids.h"
#include <windows.h>
#include "winres.h"
#define WIDE (100 + \
              20)
#define FLAGS WS_TABSTOP | ES_RIGHT
#ifdef IDD_ONE
#define PICKED 1
#elif 1
#define PICKED 2
#else
#define PICKED 3
#endif
#if !defined(NOT_THERE) && (PICKED == 1) && 0x10L > 8
#define CHECKED 1
#endif
#ifndef CHECKED
#error the conditions above should hold
#endif
#undef PICKED
#ifdef PICKED
#error PICKED was undefined
#endif
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US
IDD_ONE DIALOGEX 1, 2, WIDE, 40
STYLE WS_POPUP | WS_CAPTION | NOT WS_VISIBLE
CAPTION "Say ""hi""\tnow"
FONT 8, "MS Shell Dlg"
{
    EDITTEXT IDC_FIELD, 1, 2, 3, 4, FLAGS | NOT WS_BORDER
    CONTROL  "x", 1001, "button", BS_AUTOCHECKBOX, 5, 6, 7, 8, WS_EX_STATICEDGE
    ICON     "named", 1002, 9, 10
    CTEXT    L"wide", 1003, 1, 1, 2, 2, SS_NOTIFY | NOT WS_GROUP
}
STRINGTABLE { 5, "five" 6 "six\x41" }
)");
  // The dialog is found under 7, the value ids.h gives IDD_ONE.
  const rc::DialogTemplate* d = script.FindDialog(7);
  ASSERT_NE(d, nullptr);
  // The sublanguage sits above the ten bits of the primary language: 1 << 10 | 9 is 0x0409.
  EXPECT_EQ(d->language, 0x0409u);
  // WIDE is split by a backslash at the line's end; joined, it is (100 + 20), hence the width of
  // 120.
  EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{1, 2, 120, 40}));
  // DsSetFont is not in the STYLE line; it comes with the FONT statement.
  EXPECT_EQ(d->style, st::Popup | st::Caption | st::DsSetFont);
  EXPECT_EQ(d->caption, "Say \"hi\"\tnow");
  ASSERT_EQ(d->controls.size(), 4u);
  // FLAGS brings in two styles joined by "|", and NOT WS_BORDER takes away the border that
  // EDITTEXT has by default.
  EXPECT_EQ(d->controls[0].style, st::Child | st::Visible | st::TabStop | st::EsRight);
  // The script writes "button"; class names are matched without regard to case and stored in one
  // spelling.
  EXPECT_EQ(d->controls[1].className, "Button");
  EXPECT_EQ(d->controls[1].style, st::Child | st::Visible | st::BsAutoCheckBox);
  EXPECT_EQ(d->controls[1].exStyle, st::ExStaticEdge);
  EXPECT_EQ(d->controls[2].text, "named");
  EXPECT_EQ(d->controls[2].cx, 0);  // an icon sizes itself
  EXPECT_EQ(d->controls[3].text, "wide");
  // CTEXT supplies SsCenter and by default Group as well, which the NOT removes.
  EXPECT_EQ(d->controls[3].style, st::Child | st::Visible | st::SsCenter | st::SsNotify);
  // The comma between a string's id and its text is optional: 5 has one, 6 has none.
  EXPECT_EQ(script.strings.at(5), "five");
  EXPECT_EQ(script.strings.at(6), "sixA");
}

// Reading ends, with the right answer or a clear error, on input built to make it work
// hard: values that double at every level (a naive walk of the definitions would not
// end; the test's time limit catches that), deep nesting, long lines.
TEST(ScriptErrors, InputBuiltToWorkTheReaderHard) {
  // Each name is twice the one before, so A60 is 2^60 while the text grows by just one line per
  // level.
  std::string doubling = "#define A0 1\n";
  for (int i = 1; i <= 60; ++i) {
    doubling += "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + " + A" + std::to_string(i - 1) + ")\n";
  }
  // 2^60 by a naive walk of the definitions would take forever.
  doubling += "#if A60 != 1152921504606846976\n#error wrong value\n#endif\n";
  // Uses the same definitions in a statement and not only in an #if: A15 is 2^15, or 32768, as a
  // string id.
  doubling += "STRINGTABLE { A15 \"x\" }\n";
  EXPECT_EQ(Read(doubling).strings.count(1u << 15), 1u);

  // The depth limit has to act before recursion on 100000 parentheses exhausts the stack.
  EXPECT_EQ(ErrorOf("#if " + std::string(100000, '(') + "1\n#endif\n"), "test.rc:1: an expression is nested too deeply");
  // Signs nest without parentheses, so they must count towards the limit too.
  EXPECT_EQ(ErrorOf("#if " + std::string(100000, '-') + "1\n#endif\n"), "test.rc:1: an expression is nested too deeply");
  std::string menus = "1 MENU\nBEGIN\n";
  for (int i = 0; i < 100; ++i) menus += "POPUP \"p\"\nBEGIN\n";
  EXPECT_EQ(ErrorOf(menus), "test.rc:36: menus are nested too deeply");
  std::string longLine = "STRINGTABLE { 1 \"" + std::string(1 << 20, 'x') + "\" }\n";
  EXPECT_EQ(Read(longLine).strings.at(1).size(), 1u << 20);
}

}  // namespace
