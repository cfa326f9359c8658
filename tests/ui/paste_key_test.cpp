// The user's own paste key in the text boxes: a text of any length arrives whole, as
// one change, and is converted, on every backend. The standard Windows edit control
// keeps only its first 30,000 characters without a word; the program's box does not.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"
#include "tests/ui/scenario.h"
#include "tests/ui/test_texts.h"
#include "ui/MainDlg.h"

namespace {

constexpr std::size_t kKilobyte = 1024;

// Lines of ASCII words and GBK characters, each ended by "\r\n", cut to `size` bytes
// at a character boundary.
std::string LinesOf(std::size_t size) {
  std::string text;
  text.reserve(size + 64);
  for (int line = 0; text.size() < size; ++line) {
    text += Gbk("粘贴第") + std::to_string(line) + Gbk("行：pasted whole, 0x7f;") + "\r\n";
  }
  text.resize(size);
  std::size_t i = 0;
  while (i < text.size()) i += static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
  if (i > text.size()) text.back() = 'x';
  return text;
}

class PasteKeyTest : public UiScenario {};

TEST_F(PasteKeyTest, ATextOfAnyLengthArrivesWhole) {
  struct Case {
    const char* name;
    std::size_t size;
  };
  const Case cases[] = {
      {"200 KB, far past the standard edit's 30,000 characters", 200 * kKilobyte},
      {"10 MB", 10 * kKilobyte * kKilobyte},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = LinesOf(c.size);
    ResetSettings();
    OnMainWindow([&](CMainDlg& dlg, Driver&) {
      Driver page(dlg.m_charCodePage);
      page.Type(IDC_INPUT, "ab");
      // Pasted over "b": what was before the selection stays.
      CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).SetSel(1, 2);
      Driver::SetClipboardText(text);
      page.Press(IDC_INPUT, Key::Paste);
      Driver::SetClipboardText("");
      const std::string expected = "a" + text;
      EXPECT_TRUE(SameText(page.Text(IDC_INPUT), expected));
      EXPECT_TRUE(SameText(g_sharedText, expected));
      EXPECT_TRUE(SameText(page.Text(IDC_OUTPUT), CharsToCodes(expected)));
      const int end = static_cast<int>(expected.size());
      EXPECT_EQ(page.Selection(IDC_INPUT), (std::pair<int, int>(end, end)));
      // One change: one undo takes the whole paste back.
      EXPECT_TRUE(CEdit(dlg.m_charCodePage.GetDlgItem(IDC_INPUT)).Undo());
      EXPECT_EQ(page.Text(IDC_INPUT), "ab");
    });
    EXPECT_TRUE(m_messageBoxes.empty());
  }
}

}  // namespace
