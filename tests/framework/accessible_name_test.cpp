// The names screen readers give the controls without a text of their own (the edits):
// the rule on small made-up dialogs, and what it gives every edit of the program's
// templates.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/AccessibleName.h"
#include "framework/rc/ResourceScript.h"
#include "res/resource.h"

namespace {

using Kind = NamingControl::Kind;

// The rectangle is optional because a label names an edit by its place in the order, not by its
// position in the dialog.
NamingControl Label(const char* text, CRect rect = {}) { return {Kind::Label, text, rect}; }
// A group box needs its rectangle: it names a control by framing it.
NamingControl Group(const char* text, CRect rect) { return {Kind::GroupBox, text, rect}; }
NamingControl Edit(CRect rect = {}) { return {Kind::Edit, "", rect}; }
NamingControl Other(CRect rect = {}) { return {Kind::Other, "", rect}; }

TEST(AccessibleName, TheLabelBeforeOrTheGroupBoxAround) {
  // Corners, not a size: from (10, 10) to (20, 20). That lies within the boxes at 0 to 100 and 5
  // to 50, and outside the one that starts at 30.
  const CRect inside{10, 10, 20, 20};
  struct Case {
    const char* name;
    std::vector<NamingControl> controls;
    std::size_t edit;
    const char* expected;
  };
  // The search goes back from the edit over other edits to a label. Any other control ends it, so
  // in the button row "进制表示：" is passed over and the group box gives the name. In a label a single
  // & is dropped and && becomes one &, turning "&Name && co" into "Name & co". With nothing to
  // name the edit, or an index past the end, the result is empty.
  const Case cases[] = {
      {"the label just before", {Label("输入："), Edit()}, 1, "输入："},
      {"past other edits to the label of the row", {Label("进制："), Edit(), Edit()}, 2, "进制："},
      {"the label's mnemonics go", {Label("&Name && co"), Edit()}, 1, "Name & co"},
      {"a button between: the group box around",
       {Group("输入转换的字符", {0, 0, 100, 100}), Label("进制表示："), Other(), Edit(inside)}, 3,
       "输入转换的字符"},
      {"the innermost titled group box",
       {Group("outer", {0, 0, 100, 100}), Group("inner", {5, 5, 50, 50}), Other(), Edit(inside)}, 3, "inner"},
      {"a group box without a title names nothing",
       {Group("", {0, 0, 100, 100}), Other(), Edit(inside)}, 2, ""},
      {"a group box that does not frame it names nothing",
       {Group("elsewhere", {30, 30, 100, 100}), Other(), Edit(inside)}, 2, ""},
      {"the first control, alone", {Edit()}, 0, ""},
      {"an index past the end", {Label("x")}, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AccessibleNameOf(c.controls, c.edit), c.expected);
  }
}

// Also handed to the script reader as its way to fetch files by name. Binary mode keeps the bytes
// as they are on disk, and a file that does not open gives nullopt, not an empty text.
std::optional<std::string> ReadResFile(const std::string& name) {
  std::ifstream file(std::string(TARVIK_RES_DIR) + "/" + name, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A template's controls as a backend describes them, in template order.
std::vector<NamingControl> Describe(const rc::DialogTemplate& dialog) {
  namespace st = rc::style;
  std::vector<NamingControl> controls;
  for (const rc::ControlTemplate& t : dialog.controls) {
    // A control that none of the tests below matches keeps the kind it starts with.
    NamingControl c;
    // The type is a number in the low style bits, not a set of flags, so it is masked out and
    // compared whole. An icon is a Static too but has no words to name an edit with.
    if (t.className == "Static" && (t.style & st::SsTypeMask) != st::SsIcon) c.kind = Kind::Label;
    // Testing single bits would confuse types here: a group box is 7, which contains the bits of
    // an automatic check box, 3.
    if (t.className == "Button" && (t.style & st::BsTypeMask) == st::BsGroupBox) c.kind = Kind::GroupBox;
    if (t.className == "Edit" || t.className == "ComboBox") c.kind = Kind::Edit;
    c.text = t.text;
    // Templates give a corner and a size, CRect wants two corners: x 10 with cx 50 makes the right
    // edge 60.
    c.rect = CRect{t.x, t.y, t.x + t.cx, t.y + t.cy};
    controls.push_back(c);
  }
  return controls;
}

TEST(AccessibleName, EveryEditOfTheProgramHasOne) {
  const std::optional<std::string> text = ReadResFile("tarvik.rc");
  ASSERT_TRUE(text);
  const rc::ResourceScript script = rc::ReadResourceScript(*text, "tarvik.rc", ReadResFile);
  struct Case {
    unsigned dialog;
    int edit;
    const char* expected;
  };
  // Each row needs the dialog as well as the control, because ids such as IDC_INPUT occur in
  // several dialogs.
  const Case cases[] = {
      {IDD_CHARCODE_PAGE, IDC_INPUT, "输入转换的字符"}, {IDD_CHARCODE_PAGE, IDC_OUTPUT, "转换后"},
      {IDD_CASE_PAGE, IDC_INPUT, "输入转换的字符"},     {IDD_CASE_PAGE, IDC_OUTPUT, "转换后"},
      {IDD_RADIX_PAGE, IDC_NUMBER, "输入："},           {IDD_RADIX_PAGE, IDC_BINARY, "二进制："},
      {IDD_RADIX_PAGE, IDC_OCTAL, "八进制："},          {IDD_RADIX_PAGE, IDC_HEX, "十六进制："},
      {IDD_RADIX_PAGE, IDC_CUSTOM, "进制："},           {IDD_RADIX_PAGE, IDC_RADIX, "进制："},
      {IDD_ASCII_TABLE, IDC_CODE, "输入要查询的ASCII码："}, {IDD_SEPARATOR, IDC_SEPARATOR, "分隔符"},
      {IDD_CODING_PAGE, IDC_INPUT, "文字"},              {IDD_CODING_PAGE, IDC_OUTPUT, "代码"},
      {IDD_CODING_PAGE, IDC_ENCODING, "编码："},         {IDD_CODING_PAGE, IDC_CODE_STYLE, "格式："},
  };
  int edits = 0;
  for (const auto& [id, dialog] : script.dialogs) {
    for (const rc::ControlTemplate& t : dialog.controls) {
      // The same two classes that Describe turns into edits. If one side gains a class, the other
      // has to follow, or the count no longer covers what gets a name.
      edits += t.className == "Edit" || t.className == "ComboBox" ? 1 : 0;
    }
  }
  // The table names every edit and combo box of the script.
  EXPECT_EQ(edits, static_cast<int>(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const rc::DialogTemplate* dialog = script.FindDialog(c.dialog);
    ASSERT_NE(dialog, nullptr);
    // The position in the template, found by id. It stops at the size when the id is missing,
    // which the ASSERT_LT catches. Describe adds one entry per control in the same order, so the
    // index fits its result too.
    std::size_t index = 0;
    while (index < dialog->controls.size() && dialog->controls[index].id != c.edit) ++index;
    ASSERT_LT(index, dialog->controls.size());
    EXPECT_EQ(AccessibleNameOf(Describe(*dialog), index), c.expected);
  }
}

}  // namespace
