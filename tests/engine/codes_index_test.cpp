// CodesIndex: the codes kept up through edits with the index give what converting the
// whole text gives, and what ReconvertCodes gives, wherever the edits fall among the
// index's blocks.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace {

// A small fixed-seed generator, so every run makes the same edits.
class Random {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 29;
};

// Chinese and ASCII mixed, `size` bytes or one more.
std::string MixedText(Random& random, std::size_t size) {
  std::string text;
  while (text.size() < size) {
    if (random.Next(3) == 0) {
      text += static_cast<char>(1 + random.Next(0x7F));
    } else {
      text += static_cast<char>(0xB0 + random.Next(0x48));
      text += static_cast<char>(0x40 + random.Next(0xBF));
    }
  }
  return text;
}

// What a page does on each edit: the old codes with the reconverted range put in, and
// what ReconvertCodes, which counts the codes before the change, would have replaced.
void CheckEdit(CodesIndex& index, std::string& text, std::string& codes, std::size_t at, std::size_t removed,
               const std::string& inserted, const std::string& where) {
  std::string newText = text;
  newText.replace(at, removed, inserted);
  const TextChange change{at, removed, inserted.size()};
  std::string expectedPiece;
  const CodesChange expected = ReconvertCodes(text, newText, change, codes.size(), expectedPiece);
  std::string piece;
  const CodesChange replaced = index.Reconvert(text, newText, change, piece);
  ASSERT_TRUE(replaced.from == expected.from && replaced.removed == expected.removed && piece == expectedPiece)
      << where;
  codes.replace(replaced.from, replaced.removed, piece);
  text = std::move(newText);
  ASSERT_TRUE(index.TextSize() == text.size() && index.CodesSize() == codes.size()) << where;
}

// Random edits on 100 KB of text, some 25 blocks: keystrokes anywhere, at blocks' edges
// too, deletions that empty blocks and span several, pastes that make blocks of many
// times a block's size, runs of lead bytes that shift the pairing far. After each the
// codes are the whole text's, and CodesAt at boundaries gives the size of the codes
// before them.
TEST(CodesIndexProperty, EditsMatchWholeConversionsAndReconvertCodes) {
  ScopedSettings settings;
  Random random;
  for (const std::uint8_t radix : {kBinary, kDecimal, kHexadecimal}) {
    for (const char* separator : {",", "", "123456789"}) {
      g_codeRadix = radix;
      g_separator = separator;
      std::string text = MixedText(random, 100000);
      std::string codes;
      CodesIndex index;
      index.Convert(text, codes);
      ASSERT_EQ(codes, CharsToCodes(text));
      for (int edit = 0; edit < 120; ++edit) {
        const std::string where = (testing::Message() << "radix setting " << int{radix} << ", separator \""
                                                      << separator << "\", edit " << edit)
                                      .GetString();
        // Near a block's edge now and then: the blocks are made 4096 bytes long.
        std::size_t at = random.Next(static_cast<std::uint32_t>(text.size() + 1));
        if (edit % 4 == 1) at = std::min<std::size_t>(text.size(), (at / 4096) * 4096 + random.Next(3));
        std::size_t removed = std::min<std::size_t>(random.Next(4), text.size() - at);
        if (edit % 17 == 5) removed = std::min<std::size_t>(text.size() - at, 3000 + random.Next(9000));
        std::string inserted;
        for (std::uint32_t k = random.Next(4); k > 0; --k)
          inserted += "Aa\r\n\x81\xB0\xD6\xD0\xFE"[random.Next(9)];
        if (edit % 23 == 7) inserted += MixedText(random, 20000 + random.Next(20000));
        if (edit % 29 == 11) inserted.append(random.Next(40), '\xB0');
        CheckEdit(index, text, codes, at, removed, inserted, where);
        ASSERT_EQ(codes, CharsToCodes(text)) << where;
        std::size_t boundary = 0;
        for (std::size_t next = random.Next(5000); boundary + next < text.size(); next = random.Next(5000)) {
          boundary += next;
          while (boundary > 0 && static_cast<unsigned char>(text[boundary - 1]) >= 0x80) --boundary;
          ASSERT_EQ(index.CodesAt(text, boundary), CodesSize(text.substr(0, boundary))) << where;
          ++boundary;
        }
        ASSERT_EQ(index.CodesAt(text, text.size()), codes.size()) << where;
      }
    }
  }
}

// Deletions that leave a block almost empty, which then takes in the next, and one that
// leaves a block empty; the codes' places after them come from the sums of the blocks.
TEST(CodesIndexEdits, BlocksEmptiedAndJoined) {
  ScopedSettings settings;
  Random random;
  std::string text(40000, 'x');
  for (std::size_t k = 0; k < text.size(); k += 7) text[k] = "a\r\nZ"[k % 4];
  std::string codes;
  CodesIndex index;
  index.Convert(text, codes);
  // The blocks are made 4096 bytes long from the text's start: this leaves 10 bytes of
  // the second, then none of the fourth.
  CheckEdit(index, text, codes, 4096 + 5, 4086, "", "a block left with 10 bytes");
  CheckEdit(index, text, codes, 3 * 4096 - 4086, 4096, "", "a whole block deleted");
  for (int edit = 0; edit < 20; ++edit)
    CheckEdit(index, text, codes, random.Next(static_cast<std::uint32_t>(text.size())), 1, "\xD6\xD0", "an edit after");
  EXPECT_EQ(codes, CharsToCodes(text));
  for (std::size_t boundary = 0; boundary <= text.size(); boundary += 997) {
    while (boundary > 0 && static_cast<unsigned char>(text[boundary - 1]) >= 0x80) --boundary;
    ASSERT_EQ(index.CodesAt(text, boundary), CodesSize(text.substr(0, boundary))) << boundary;
  }
}

// Text without a byte below 0x80, as Chinese in double-byte punctuation is: a change in
// the middle finds its boundary from its block's start, and an odd number of lead bytes
// makes the pairing of all the rest again.
TEST(CodesIndexEdits, TextOfDoubleByteCharactersOnly) {
  ScopedSettings settings;
  std::string text;
  for (int k = 0; k < 60000; ++k) text += "\xD6\xD0\xCE\xC4"[k % 4];
  std::string codes;
  CodesIndex index;
  index.Convert(text, codes);
  CheckEdit(index, text, codes, 30001, 0, "\xB0\xA1", "a character in the middle of a character");
  CheckEdit(index, text, codes, 17000, 1, "", "a lead byte deleted");
  CheckEdit(index, text, codes, 9, 0, "\xC4", "a lead byte put back");
  EXPECT_EQ(codes, CharsToCodes(text));
}

// From the empty text and back to it, and the edges of a text.
TEST(CodesIndexEdits, EmptyTextsAndEnds) {
  ScopedSettings settings;
  std::string text;
  std::string codes;
  CodesIndex index;
  index.Convert(text, codes);
  EXPECT_EQ(index.CodesAt(text, 0), 0u);
  CheckEdit(index, text, codes, 0, 0, "A\xD6\xD0", "typed into the empty text");
  CheckEdit(index, text, codes, 3, 0, "\xB0", "a lead byte at the end");
  CheckEdit(index, text, codes, 4, 0, "B", "its trail");
  CheckEdit(index, text, codes, 0, 0, "\xC4", "a lead byte at the start");
  EXPECT_EQ(codes, CharsToCodes(text));
  CheckEdit(index, text, codes, 0, text.size(), "", "everything deleted");
  EXPECT_TRUE(codes.empty() && index.TextSize() == 0 && index.CodesSize() == 0);
}

// A change whose codes would pass the limit is refused and leaves the index as it was;
// an old text that is not the index's is refused too.
TEST(CodesIndexEdits, RefusedChangesLeaveTheIndex) {
  ScopedSettings settings;
  g_codeRadix = kHexadecimal;
  // A code of two digits and a separator of 2^20 - 2 bytes: 1 MiB a code.
  g_separator = std::string((1 << 20) - 2, ';');
  const std::string oldText = "AB";
  std::string codes;
  CodesIndex index;
  index.Convert(oldText, codes);
  const std::string newText = "A" + std::string(1023, 'C') + "B";
  std::string piece = "left over";
  EXPECT_THROW(index.Reconvert(oldText, newText, ChangeBetween(oldText, newText), piece), ResultTooLong);
  EXPECT_THROW(index.Reconvert(newText, oldText, ChangeBetween(newText, oldText), piece), std::logic_error);
  EXPECT_TRUE(index.TextSize() == 2 && index.CodesSize() == codes.size() &&
              index.CodesAt(oldText, 1) == std::size_t{1} << 20);
}

}  // namespace
