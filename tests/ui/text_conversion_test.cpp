// A text page's conversion without a window: whatever it answers, the output it leaves
// is the conversion of the whole shared text, and it makes the whole output again only
// where it must. The pages' scenarios (reconversion_test.cpp) drive the same through
// the real boxes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/Text.h"
#include "tests/ui/scenario.h"
#include "ui/TextConversion.h"

namespace {

// The character-code page's conversion.
class Codes final : public TextConversion::Converter {
 public:
  void Convert(std::string_view input, std::string& output) const override { CharsToCodes(input, output); }
  CodesChange ConvertChange(std::string_view oldInput, const TextConversion::Input& newInput, const TextChange& change,
                            std::size_t oldOutputSize, std::string& piece) override {
    return ReconvertCodes(oldInput, newInput.Whole(), change, oldOutputSize, piece);
  }
  std::string ConversionSettings() const override { return static_cast<char>(g_codeRadix) + g_separator; }
};

// A page's two boxes as strings, and the conversion between them.
struct Page {
  Codes codes;
  TextConversion conversion{codes};
  std::string input;
  std::string output;
  int wholeConversions = 0;

  void Show(const TextConversion::OutputEdit& edit) {
    if (edit.whole) {
      output.clear();
      conversion.ConvertWhole(output);
      ++wholeConversions;
    } else {
      output.replace(edit.from, edit.removed, conversion.Piece());
    }
  }
  // The user's edit of the input box, which the box reports (or does not).
  void Edit(std::size_t at, std::size_t removed, const std::string& text, bool told = true) {
    input.replace(at, removed, text);
    std::optional<TextChange> change;
    if (told) change = TextChange{at, removed, text.size()};
    Show(conversion.TakeInput(TextConversion::StringInput(input), change, output.size()));
  }
  void Reload() {
    const TextConversion::Reload reload = conversion.ReloadSharedText(input, output.size());
    switch (reload.kind) {
      case TextConversion::Reload::Kind::Nothing: return;
      case TextConversion::Reload::Kind::Change:
        input.replace(reload.input.at, reload.input.removed, g_sharedText.substr(reload.input.at, reload.input.inserted));
        output.replace(reload.output.from, reload.output.removed, conversion.Piece());
        return;
      case TextConversion::Reload::Kind::Whole:
        input = g_sharedText;
        conversion.DropOutput();
        Show(conversion.TakeInput(TextConversion::StringInput(input), std::nullopt, output.size()));
        return;
    }
  }
};

// The settings at their start-up values before and after each test.
class TextConversionTest : public UiScenario {};

TEST_F(TextConversionTest, EveryAnswerLeavesTheConversionOfTheWholeText) {
  struct Step {
    const char* what;
    std::function<void(Page&)> act;
    int wholeConversions;  // counted from the first step on
  };
  const std::string gbk = GbkFromUtf8("中文和ASCII");
  const std::vector<Step> steps = {
      {"the first text is converted whole", [&](Page& p) { p.Edit(0, 0, gbk); }, 1},
      {"typing at the end", [](Page& p) { p.Edit(p.input.size(), 0, "xyz"); }, 1},
      {"typing at the start", [](Page& p) { p.Edit(0, 0, "A"); }, 1},
      {"deleting a double-byte character", [](Page& p) { p.Edit(1, 2, ""); }, 1},
      {"a trail byte's partner removed from the middle", [](Page& p) { p.Edit(1, 1, ""); }, 1},
      {"a change the box does not report is found by comparing",
       [](Page& p) { p.Edit(3, 0, "\r\n", false); }, 1},
      {"another separator makes it whole again",
       [](Page& p) { g_separator = " - ";  p.Edit(0, 0, "b"); }, 2},
      {"a paste over all of it is whole", [](Page& p) { p.Edit(0, p.input.size(), "new"); }, 3},
      {"typing into the output box makes the next change whole",
       [](Page& p) { p.conversion.OutputEdited(); p.Edit(0, 0, "c"); }, 4},
      {"shown again unchanged: nothing made", [](Page& p) { p.Reload(); }, 4},
      {"the other page's change is taken around it",
       [](Page& p) { g_sharedText.insert(2, GbkFromUtf8("再")); ++g_sharedTextVersion; p.Reload(); }, 4},
      {"New empties it", [](Page& p) { TextConversion::ClearSharedText(); p.Reload(); }, 5},
      {"after Clear, whole", [](Page& p) { p.conversion.DropOutput(); p.input.clear(); p.output.clear(); p.Edit(0, 0, "d"); }, 6},
  };
  Page page;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(page);
    EXPECT_EQ(page.input, g_sharedText);
    EXPECT_EQ(page.output, CharsToCodes(g_sharedText));
    EXPECT_EQ(page.wholeConversions, step.wholeConversions);
    EXPECT_TRUE(page.conversion.HasOutput());
  }
}

// A change the box reports that does not fit the two texts (its account is stale) is
// not trusted: the texts are compared.
TEST_F(TextConversionTest, AnAccountThatDoesNotFitIsNotTrusted) {
  Page page;
  page.Edit(0, 0, "hello");
  page.input = "help";
  page.Show(page.conversion.TakeInput(TextConversion::StringInput(page.input), TextChange{0, 0, 9}, page.output.size()));
  EXPECT_EQ(page.output, CharsToCodes("help"));
  EXPECT_EQ(page.wholeConversions, 1);
}

}  // namespace
