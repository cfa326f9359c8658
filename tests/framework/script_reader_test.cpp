// The resource-script reader on the program's own res/tarvik.rc: every template the
// dialogs are built from, the menu, the strings, the icons and the version block.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/rc/ResourceScript.h"
#include "res/resource.h"

namespace {

namespace st = rc::style;

std::optional<std::string> ReadResFile(const std::string& name) {
  std::ifstream file(std::string(TARVIK_RES_DIR) + "/" + name, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The script is parsed at the first call and then shared as a const reference, so one test cannot
// change what another sees. If the initialiser throws, C++ leaves the static uninitialised and the
// next call tries again, so without the file a test fails by the exception and not on an empty
// script.
const rc::ResourceScript& Script() {
  static const rc::ResourceScript script = [] {
    const std::optional<std::string> text = ReadResFile("tarvik.rc");
    if (!text) throw std::runtime_error("res/tarvik.rc not found");
    return rc::ReadResourceScript(*text, "tarvik.rc", ReadResFile);
  }();
  return script;
}

// 0x0804 in hexadecimal, the Windows language id of simplified Chinese. The version block checked
// in StringsIconsAndVersion carries the same number in its key and in its translation.
constexpr unsigned kChineseSimplified = 2052;

TEST(ScriptReader, DialogTemplates) {
  struct Case {
    unsigned id;
    std::size_t controls;
    std::uint32_t style;
    std::uint32_t exStyle;
    int cx, cy;
    const char* caption;
    int fontSize;
    const char* face;
    std::optional<unsigned> menu;
  };
  // Styles are compared as whole words, so a bit the reader adds by default counts as much as one
  // the script writes. Captions are expected in UTF-8, as the reader leaves them; GBK appears only
  // in what LoadResourceString returns. A dialog that names no menu has std::nullopt, which
  // differs from a menu with the id 0.
  const Case cases[] = {
      {IDD_ABOUTBOX, 5, 0x80C800C0, 0, 235, 55, "关于", 9, "宋体", std::nullopt},
      {IDD_MAIN_DIALOG, 5, 0x90C800C0, 0x00040000, 352, 270, "Tarvik 2013版", 10, "宋体", IDR_MAIN_MENU},
      {IDD_CASE_PAGE, 9, 0x40800040, 0, 332, 204, "", 10, "宋体", std::nullopt},
      {IDD_ASCII_TABLE, 3, 0x80C800C0, 0, 291, 209, "ASCII字符表", 10, "宋体", std::nullopt},
      {IDD_SEPARATOR, 3, 0x80C800C0, 0, 48, 57, "设置", 10, "System", std::nullopt},
      {IDD_CHARCODE_PAGE, 12, 0x40800040, 0, 332, 204, "", 10, "宋体", std::nullopt},
      {IDD_RADIX_PAGE, 17, 0x40800040, 0, 332, 204, "", 10, "宋体", std::nullopt},
      {IDD_CODING_PAGE, 17, 0x40800040, 0, 332, 204, "", 10, "宋体", std::nullopt},
      {IDD_PROGRESS, 3, 0x80C800C0, 0, 220, 62, "打开", 9, "宋体", std::nullopt},
  };
  // The count makes the table complete: the loop finds a template for each row, and equal sizes
  // leave no room for one without a row. A dialog added to the script therefore needs a row here.
  EXPECT_EQ(Script().dialogs.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const rc::DialogTemplate* d = Script().FindDialog(c.id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->controls.size(), c.controls);
    EXPECT_EQ(d->style, c.style);
    EXPECT_EQ(d->exStyle, c.exStyle);
    EXPECT_EQ(d->cx, c.cx);
    EXPECT_EQ(d->cy, c.cy);
    EXPECT_EQ(d->caption, c.caption);
    ASSERT_TRUE(d->font.has_value());
    EXPECT_EQ(d->font->pointSize, c.fontSize);
    EXPECT_EQ(d->font->face, c.face);
    EXPECT_EQ(d->font->charSet, 1);
    EXPECT_EQ(d->menuId, c.menu);
    EXPECT_EQ(d->language, kChineseSimplified);
  }
}

// A control id names one control within its dialog; several statics may share -1.
TEST(ScriptReader, ControlIdsAreUniqueWithinEachDialog) {
  // The set is made anew for each dialog, so the same id may serve in several of them, as
  // IDC_OUTPUT does on the case, character-code and coding pages. Within one dialog a second use
  // would make a lookup by id ambiguous.
  for (const auto& [id, dialog] : Script().dialogs) {
    std::set<int> seen;
    for (const rc::ControlTemplate& c : dialog.controls) {
      if (c.id == IDC_STATIC) continue;
      EXPECT_TRUE(seen.insert(c.id).second) << "dialog " << id << " has control " << c.id << " twice";
    }
  }
}

// Controls in template order with their ids, and the styles the statements give them
// as the resource compiler does (defaults included).
TEST(ScriptReader, ControlsOfTheMainDialogAndTheCharacterCodePage) {
  struct Control {
    int id;
    const char* className;
    int x, y, cx, cy;
    std::uint32_t style;
    std::uint32_t exStyle;
  };
  constexpr std::uint32_t kChildVisible = st::Child | st::Visible;
  // Both edit boxes of the character-code page share these bits. EsWantReturn is what makes Enter
  // break the line in a multi-line edit instead of pressing the dialog's default button.
  constexpr std::uint32_t kTextEdit = kChildVisible | st::Border | st::TabStop | st::EsMultiLine |
                                      st::EsAutoVScroll | st::EsWantReturn | st::VScroll;
  // A left-aligned static and a plain push button have the type value 0 in Win32, so their rows
  // name no type: IDC_EXIT shows only the common bits and its tab stop.
  const Control mainDialog[] = {
      {IDC_TAB, "SysTabControl32", 7, 13, 338, 227, kChildVisible | st::TabStop, st::ExClientEdge},
      {IDC_STATIC, "Button", 0, 0, 352, 269, kChildVisible | st::BsGroupBox, st::ExClientEdge},
      {IDC_SET_SEPARATOR, "Button", 7, 245, 65, 17, kChildVisible | st::TabStop, 0},
      {IDC_EXIT, "Button", 280, 245, 65, 17, kChildVisible | st::TabStop, 0},
      {IDC_LINK, "Static", 130, 251, 104, 10, kChildVisible | st::Group | st::SsNotify | st::TabStop, 0},
  };
  // The order of the rows carries meaning. A radio group runs from a control with Group up to the
  // next one that has it, here from IDC_RADIO_BINARY to the control before IDC_CLEAR. DDX_Radio
  // numbers the choices within that run, so binary is 0 and decimal is 2. Without Group on
  // IDC_CLEAR the run would go on past the hexadecimal button.
  const Control charCodePage[] = {
      {IDC_STATIC, "Button", 3, 25, 324, 62, kChildVisible | st::BsGroupBox | st::BsCenter, 0},
      {IDC_STATIC, "Button", 2, 91, 324, 84, kChildVisible | st::BsGroupBox | st::BsCenter, 0},
      {IDC_STATIC, "Static", 5, 186, 38, 8, kChildVisible | st::Group, 0},
      {IDC_RADIO_BINARY, "Button", 50, 185, 38, 10,
       kChildVisible | st::BsAutoRadioButton | st::Group | st::TabStop, 0},
      {IDC_RADIO_OCTAL, "Button", 95, 185, 38, 10, kChildVisible | st::BsAutoRadioButton, 0},
      {IDC_RADIO_DECIMAL, "Button", 140, 185, 38, 10, kChildVisible | st::BsAutoRadioButton, 0},
      {IDC_RADIO_HEX, "Button", 185, 185, 46, 10, kChildVisible | st::BsAutoRadioButton, 0},
      {IDC_CLEAR, "Button", 293, 182, 33, 14, kChildVisible | st::TabStop | st::Group, 0},
      {IDC_INPUT, "Edit", 5, 35, 316, 45, kTextEdit, 0},
      {IDC_OUTPUT, "Edit", 6, 100, 316, 69, kTextEdit, 0},
      {IDC_COPY, "Button", 253, 182, 33, 14, kChildVisible | st::TabStop, 0},
      {IDC_ASCII_TABLE, "Button", 279, 7, 48, 14, kChildVisible | st::TabStop, 0},
  };
  // The two tables differ in length (5 and 12 rows), so they are held as a pointer with a count to
  // go through one loop.
  const struct {
    unsigned dialog;
    const Control* controls;
    std::size_t count;
  } dialogs[] = {
      {IDD_MAIN_DIALOG, mainDialog, std::size(mainDialog)},
      {IDD_CHARCODE_PAGE, charCodePage, std::size(charCodePage)},
  };
  for (const auto& d : dialogs) {
    const rc::DialogTemplate* t = Script().FindDialog(d.dialog);
    ASSERT_NE(t, nullptr);
    // This has to end the test on a difference, because the loop below indexes both lists by the
    // same position.
    ASSERT_EQ(t->controls.size(), d.count);
    for (std::size_t i = 0; i < d.count; ++i) {
      SCOPED_TRACE(testing::Message() << "dialog " << d.dialog << ", control #" << i);
      // Controls are matched by position and not by id: the statics share IDC_STATIC, so a lookup
      // could not tell the two group boxes of the character-code page apart. It also checks the
      // template order, which Windows uses as the tab order.
      const rc::ControlTemplate& c = t->controls[i];
      const Control& want = d.controls[i];
      EXPECT_EQ(c.id, want.id);
      EXPECT_EQ(c.className, want.className);
      // One comparison of four numbers, so that a failure prints the whole rectangle and not a
      // single coordinate.
      EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}), (std::vector<int>{want.x, want.y, want.cx, want.cy}));
      EXPECT_EQ(c.style, want.style) << std::hex << c.style << " vs " << want.style;
      EXPECT_EQ(c.exStyle, want.exStyle);
    }
  }
}

TEST(ScriptReader, StylesThatTheBehaviourDependsOn) {
  struct Case {
    const char* what;
    unsigned dialog;
    int control;
    std::uint32_t set;    // bits that must be set
    std::uint32_t clear;  // bits that must be clear
  };
  // Only the bits a row names are checked, so other styles of these controls may change freely. A
  // 0 in the last column asks for nothing to be clear.
  const Case cases[] = {
      {"number input: right-aligned, scrolls", IDD_RADIX_PAGE, IDC_NUMBER,
       st::EsRight | st::EsAutoHScroll | st::Border | st::TabStop, st::EsMultiLine | st::EsReadOnly},
      {"outputs are read-only", IDD_RADIX_PAGE, IDC_BINARY, st::EsRight | st::EsReadOnly, st::EsMultiLine},
      {"radix field is left-aligned", IDD_RADIX_PAGE, IDC_RADIX, st::EsAutoHScroll, st::EsRight | st::EsReadOnly},
      {"case page: output box editable", IDD_CASE_PAGE, IDC_OUTPUT, st::EsMultiLine | st::EsWantReturn,
       st::EsReadOnly},
      {"case page: first radio starts the group", IDD_CASE_PAGE, IDC_RADIO_LOWER,
       st::Group | st::BsAutoRadioButton, 0},
      {"case page: others do not", IDD_CASE_PAGE, IDC_RADIO_SWAP, st::BsAutoRadioButton, st::Group},
      {"table: report view", IDD_ASCII_TABLE, IDC_TABLE_LIST, st::LvsReport | st::Border | st::TabStop, 0},
      {"separator: centred title", IDD_SEPARATOR, IDC_STATIC, st::BsGroupBox | st::BsCenter, 0},
      {"separator OK is no default button", IDD_SEPARATOR, IDOK, st::TabStop, st::BsDefPushButton},
      {"About OK is the default button", IDD_ABOUTBOX, IDOK, st::BsDefPushButton | st::TabStop, 0},
      {"coding page: the choices drop a list", IDD_CODING_PAGE, IDC_CODE_STYLE,
       CBS_DROPDOWNLIST | st::VScroll | st::TabStop, 0},
      {"coding page: 按字节 checks itself", IDD_CODING_PAGE, IDC_PER_BYTE, st::BsAutoCheckBox | st::TabStop, 0},
      {"coding page: codes are typed too", IDD_CODING_PAGE, IDC_OUTPUT, st::EsMultiLine | st::EsWantReturn,
       st::EsReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rc::ControlTemplate* control = Script().FindDialog(c.dialog)->FindControl(c.control);
    ASSERT_NE(control, nullptr);
    // Comparing with c.set, and not just with nonzero, demands all of its bits: if a row wants
    // Border and TabStop and the control has only Border, the masked value is smaller than c.set
    // and the check fails.
    EXPECT_EQ(control->style & c.set, c.set) << std::hex << control->style;
    EXPECT_EQ(control->style & c.clear, 0u) << std::hex << control->style;
  }
  const rc::ControlTemplate& icon = Script().FindDialog(IDD_ABOUTBOX)->controls[0];
  EXPECT_EQ(icon.statement, "ICON");
  // The icon's text is a resource number and not a string, so the reader keeps it in textId.
  EXPECT_EQ(icon.textId, IDR_MAINFRAME);
  // The kinds of static are numbers in a shared field and not separate bits, so the field is cut
  // out with its mask and compared as a whole.
  EXPECT_EQ(icon.style & st::SsTypeMask, st::SsIcon);
  // With this style the static draws an ampersand as it stands instead of underlining the letter
  // after it.
  EXPECT_EQ(Script().FindDialog(IDD_ABOUTBOX)->controls[1].style & st::SsNoPrefix, st::SsNoPrefix);
}

TEST(ScriptReader, MainMenu) {
  struct Item {
    const char* text;
    unsigned id;  // 0: separator
  };
  struct PullDown {
    const char* text;
    std::vector<Item> items;
  };
  const PullDown expected[] = {
      {"文件(&F)", {{"新建", ID_FILE_NEW}, {"打开", ID_FILE_OPEN}, {"保存", ID_FILE_SAVE}, {"", 0},
                   {"退出", ID_FILE_EXIT}}},
      {"编辑(&E)", {{"撤销", ID_EDIT_UNDO}, {"", 0}, {"剪切", ID_EDIT_CUT}, {"复制", ID_EDIT_COPY},
                   {"粘贴", ID_EDIT_PASTE}}},
      {"关于(&A)", {{"版本更新", ID_HELP_UPDATE}, {"关于", ID_HELP_ABOUT}}},
  };
  const rc::MenuTemplate* menu = Script().FindMenu(IDR_MAIN_MENU);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Script().menus.size(), 1u);
  ASSERT_EQ(menu->items.size(), std::size(expected));
  for (std::size_t p = 0; p < std::size(expected); ++p) {
    const rc::MenuItem& popup = menu->items[p];
    SCOPED_TRACE(expected[p].text);
    EXPECT_TRUE(popup.popup);
    // The ampersand that marks the access key stays in the text; the reader does not strip it.
    EXPECT_EQ(popup.text, expected[p].text);
    ASSERT_EQ(popup.items.size(), expected[p].items.size());
    for (std::size_t i = 0; i < popup.items.size(); ++i) {
      const rc::MenuItem& item = popup.items[i];
      const Item& want = expected[p].items[i];
      // A separator must agree in three ways: the flag is set, the text is empty and the id is 0.
      // An ordinary item whose id was read as 0 would fail here.
      EXPECT_EQ(item.separator, want.id == 0);
      EXPECT_EQ(item.text, want.text);
      EXPECT_EQ(item.id, want.id);
      EXPECT_FALSE(item.popup || item.grayed || item.checked);
    }
  }
}

TEST(ScriptReader, StringsIconsAndVersion) {
  const std::map<unsigned, std::string> strings = {
      {IDS_ABOUTBOX, "关于 Tarvik(&A)..."},
      {IDS_APP_TITLE, "Tarvik"},
      // the edit boxes' context menu, the file dialogs' titles, the message boxes' buttons
      {IDS_EDIT_MENU_UNDO, "撤消(&U)"},
      {IDS_EDIT_MENU_CUT, "剪切(&T)"},
      {IDS_EDIT_MENU_COPY, "复制(&C)"},
      {IDS_EDIT_MENU_PASTE, "粘贴(&P)"},
      {IDS_EDIT_MENU_DELETE, "删除(&D)"},
      {IDS_EDIT_MENU_SELECT_ALL, "全选(&A)"},
      {IDS_FILE_DIALOG_OPEN, "打开"},
      {IDS_FILE_DIALOG_SAVE_AS, "另存为"},
      {IDS_MSGBOX_OK, "确定"},
      {IDS_MSGBOX_CANCEL, "取消"},
      {IDS_MSGBOX_YES, "是(&Y)"},
      {IDS_MSGBOX_NO, "否(&N)"},
      {IDS_MSGBOX_ABORT, "中止(&A)"},
      {IDS_MSGBOX_RETRY, "重试(&R)"},
      {IDS_MSGBOX_IGNORE, "忽略(&I)"},
      // the program's tabs, link, file filter, refusals and table
      {IDS_TAB_CHARCODE, "ASCII转换"},
      {IDS_TAB_CASE, "大小写转换"},
      {IDS_TAB_RADIX, "进制转换"},
      {IDS_LINK_TEXT, "Tarvik 主页 - 小巧实用"},
      {IDS_TEXT_FILE_FILTER, "*.txt|*.txt||"},
      {IDS_NOT_A_NUMBER, "请输入一个正整数!"},
      {IDS_NOT_A_RADIX, "请输入一个大于1的正整数!"},
      {IDS_NOT_A_CODE, "请填入一个0和127之间的整数！"},
      {IDS_TABLE_CAPTION_SUFFIX, "3.0版"},
      {IDS_COLUMN_CHAR, "字符"},
      {IDS_COLUMN_BINARY, "二进制"},
      {IDS_COLUMN_OCTAL, "八进制"},
      {IDS_COLUMN_DECIMAL, "十进制"},
      {IDS_COLUMN_HEX, "十六进制"},
      // the coding page's tab, its choices and what its status line says
      {IDS_TAB_CODING, "编码转换"},
      {IDS_ENCODING_GBK, "GBK"},
      {IDS_ENCODING_UNICODE, "Unicode"},
      {IDS_STYLE_PLAIN, "普通"},
      {IDS_STYLE_ESCAPE, "转义：\\xd6\\xd0"},
      {IDS_STATUS_NOT_A_CHAR, "第 %1 个代码 %2 不是 %3 字符"},
  };
  // This walks the expected texts, so a string that is in the script but has no row passes here;
  // EveryStringIdHasItsTextInTheProgram covers the ids by way of the header. The icons below are
  // compared as whole maps, so there an extra entry fails.
  for (const auto& [id, text] : strings) {
    const auto found = Script().strings.find(id);
    ASSERT_NE(found, Script().strings.end()) << id;
    EXPECT_EQ(found->second, text) << id;
  }
  const std::map<unsigned, std::string> icons = {
      {IDR_MAINFRAME, "icons/tarvik.ico"},
      {IDI_TAB_CHARCODE, "icons/tab-charcode.ico"},
      {IDI_TAB_CASE, "icons/tab-case.ico"},
      {IDI_TAB_RADIX, "icons/tab-radix.ico"},
      {IDI_TAB_CODING, "icons/tab-coding.ico"},
  };
  EXPECT_EQ(Script().icons, icons);
  for (const auto& [id, file] : icons) EXPECT_TRUE(ReadResFile(file).has_value()) << file;

  ASSERT_TRUE(Script().version.has_value());
  const rc::VersionInfo& v = *Script().version;
  EXPECT_EQ(v.fileVersion, (std::array<std::uint16_t, 4>{2013, 0, 0, 0}));
  EXPECT_EQ(v.productVersion, (std::array<std::uint16_t, 4>{2013, 0, 0, 0}));
  ASSERT_EQ(v.strings.size(), 1u);
  // The key is two hexadecimal numbers put together: 0804 is the language and 04b0 is 1200, the
  // Unicode code page. The translation below must name the same pair. at() throws if the block is
  // absent, which fails the test.
  const auto& block = v.strings.at("080404b0");
  EXPECT_EQ(block.at("FileVersion"), "2013, 0, 0, 0");
  EXPECT_EQ(block.at("ProductVersion"), "2013, 0, 0, 0");
  EXPECT_EQ(block.at("InternalName"), "Tarvik");
  EXPECT_EQ(v.translations, (std::vector<std::uint32_t>{0x804, 1200}));
}

// Every string id of res/resource.h (IDS_...) is a number of its own and has a text in
// the string table, and the program reads that text from its own resources (on Qt the
// embedded script, on Windows the compiled string table) as the script writes it.
TEST(ScriptReader, EveryStringIdHasItsTextInTheProgram) {
  const std::optional<std::string> header = ReadResFile("resource.h");
  ASSERT_TRUE(header.has_value());
  // The hexadecimal alternative has to come first: alternatives are tried in order, so for 0x10
  // the decimal one would match the 0 and stop there. Only defines whose value is a plain number
  // are found.
  const std::regex define(R"(#define\s+(IDS_\w+)\s+(0[xX][0-9A-Fa-f]+|[0-9]+))");
  // Keyed by number so that two names with one number collide. emplace then leaves the first entry
  // in place and returns it, which lets the message give both names.
  std::map<unsigned, std::string> names;
  // A pattern that matched nothing would run no checks at all; the two counts after the loop guard
  // against that.
  for (std::sregex_iterator it(header->begin(), header->end(), define), end; it != end; ++it) {
    const std::string name = (*it)[1].str();
    // Base 0 lets the prefix decide as in C: 0x10 gives 16 and 10 gives 10.
    const auto id = static_cast<unsigned>(std::stoul((*it)[2].str(), nullptr, 0));
    const auto [other, added] = names.emplace(id, name);
    EXPECT_TRUE(added) << name << " has the number of " << other->second;
    const auto text = Script().strings.find(id);
    ASSERT_NE(text, Script().strings.end()) << name << " has no text";
    // LoadResourceString returns an empty string for an unknown id, as the next test shows, so an
    // empty text could not be told from an absent one.
    EXPECT_FALSE(text->second.empty()) << name;
    EXPECT_EQ(LoadResourceString(id), GbkFromUtf8(text->second)) << name;
  }
  // The header's hexadecimal and decimal ids were both read.
  EXPECT_EQ(names.count(IDS_APP_TITLE), 1u);
  EXPECT_EQ(names.count(IDS_ABOUTBOX), 1u);
}

// The program reads the copy embedded in it, which is the same script.
TEST(ScriptReader, TheEmbeddedScriptIsTheSourceTreesScript) {
  EXPECT_EQ(LoadResourceString(IDS_ABOUTBOX), GbkFromUtf8(Script().strings.at(IDS_ABOUTBOX)));
  EXPECT_EQ(AfxGetAppName(), "Tarvik");
  EXPECT_EQ(LoadResourceString(12345), "");
}

}  // namespace
