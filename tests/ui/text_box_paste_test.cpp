// The user's own paste (Ctrl+V) into the character-code page's input box of texts
// that the system's edit controls cut or choke on: 200 KB on one line, and 10 MB of
// lines. Each arrives whole, raises one change, and is converted whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/engine.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "tests/ui/test_texts.h"
#include "ui/MainDlg.h"

namespace {

constexpr std::size_t kKilobyte = 1024;

// `size` bytes and a little more of `piece` over and over, without a line break.
std::string Repeated(const std::string& piece, std::size_t size) {
  std::string text;
  text.reserve(size + piece.size());
  while (text.size() < size) text += piece;
  return text;
}

class TextBoxPasteTest : public UiScenario {};

TEST_F(TextBoxPasteTest, TheUsersPasteArrivesWhole) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      // The edit control's default limit was 30,000 characters.
      {"200 KB on one line", Repeated(Gbk("中文ABC,123;"), 200 * kKilobyte)},
      {"10 MB of lines", Repeated(Gbk("第一行 Tarvik 把字符转换成代码\r\n"), 10 * kKilobyte * kKilobyte)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnMainWindow([&](CMainDlg& dlg, Driver&) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, "x");
      Driver::SetClipboardText(c.text);
      page.Press(IDC_INPUT, Key::SelectAll);
      page.Press(IDC_INPUT, Key::Paste);
      Driver::SetClipboardText("");
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), c.text));
      EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(c.text)));
      // The box goes on taking keys at the end of what arrived.
      page.MoveCaretToEnd(IDC_INPUT);
      page.Type(IDC_INPUT, "A");
      EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(c.text + "A")));
    });
    EXPECT_TRUE(m_messageBoxes.empty());
  }
}

}  // namespace
