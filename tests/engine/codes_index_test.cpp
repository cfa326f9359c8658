// CodesIndex: the codes kept up through edits with the index give what converting the
// whole text gives, and what ReconvertCodes gives, wherever the edits fall among the
// index's blocks.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace {

// The block that holds each place of the text and of the result, by the sums in the
// trees against the blocks counted one by one: after they are set, after one block
// changes, with empty blocks among them, and after blocks take the place of others.
TEST(BlockSumsPlaces, MatchTheBlocksCountedOneByOne) {
  BlockSums sums;
  const auto check = [&](const char* where) {
    std::size_t text = 0, result = 0;
    for (std::size_t k = 0; k < sums.Count(); ++k) {
      for (std::size_t at = text; at < text + sums[k].text; ++at) {
        const BlockSums::Place place = sums.HoldingText(at);
        ASSERT_TRUE(place.text <= at && at < place.text + sums[place.block].text) << where << ", text " << at;
      }
      for (std::size_t at = result; at < result + sums[k].result; ++at) {
        const BlockSums::Place place = sums.HoldingResult(at);
        ASSERT_TRUE(place.block == k && place.text == text && place.result == result) << where << ", result " << at;
      }
      text += sums[k].text;
      result += sums[k].result;
    }
    ASSERT_TRUE(sums.TextSize() == text && sums.ResultSize() == result) << where;
    if (sums.Count() != 0) {
      const BlockSums::Place end = sums.HoldingText(text + 5);
      ASSERT_TRUE(end.block == sums.Count() - 1 && end.text + sums[end.block].text == text) << where;
    }
  };
  std::vector<BlockSums::Block> blocks;
  for (std::size_t k = 0; k < 37; ++k) blocks.push_back({1 + k % 5, 2 + k % 7});
  sums.Assign(blocks);
  check("assigned");
  sums.Add(12, 3, std::size_t{0} - 2);
  check("block 12 changed");
  sums.Replace(5, 3, {{4, 0}, {0, 0}, {6, 9}});
  check("blocks 5 to 7 replaced, an empty one among them");
  sums.Replace(0, sums.Count(), {});
  check("all removed");
  EXPECT_EQ(sums.HoldingText(0).block, 0u);
}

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

// An index kept up with the new text in one piece, and one kept up with the old text
// and the inserted bytes only.
struct Indexes {
  CodesIndex whole;
  CodesIndex inPieces;
};

// What a page does on each edit: the old codes with the reconverted range put in, and
// what ReconvertCodes, which counts the codes before the change, would have replaced.
void CheckEdit(Indexes& indexes, std::string& text, std::string& codes, std::size_t at, std::size_t removed,
               const std::string& inserted, const std::string& where) {
  std::string newText = text;
  newText.replace(at, removed, inserted);
  const TextChange change{at, removed, inserted.size()};
  std::string expectedPiece;
  const CodesChange expected = ReconvertCodes(text, newText, change, codes.size(), expectedPiece);
  std::string piece;
  const CodesChange replaced = indexes.whole.Reconvert(text, newText, change, piece);
  ASSERT_TRUE(replaced.from == expected.from && replaced.removed == expected.removed && piece == expectedPiece)
      << where;
  const CodesChange inPieces = indexes.inPieces.Reconvert(text, change, inserted, piece);
  ASSERT_TRUE(inPieces.from == expected.from && inPieces.removed == expected.removed && piece == expectedPiece)
      << where << ", from the old text and the inserted bytes";
  codes.replace(replaced.from, replaced.removed, piece);
  text = std::move(newText);
  for (const CodesIndex* index : {&indexes.whole, &indexes.inPieces})
    ASSERT_TRUE(index->TextSize() == text.size() && index->CodesSize() == codes.size()) << where;
}

// The index's places both ways at the boundary before `boundary`, against the codes'
// sizes counted: CodesAt gives the size of the codes before it, TextAt gives it back for
// every byte of its character's codes.
void CheckPlaces(const CodesIndex& index, const std::string& text, std::size_t boundary, const std::string& where) {
  const std::size_t pos = boundary;
  while (boundary > 0 && static_cast<unsigned char>(text[boundary - 1]) >= 0x80) --boundary;
  // The character that holds `pos`, which may lie in a long run of lead bytes: walked
  // from the boundary before the run.
  std::size_t holding = boundary;
  const auto nextOf = [&](std::size_t at) { return static_cast<unsigned char>(text[at]) < 0x80 ? at + 1 : at + 2; };
  while (pos < text.size() && nextOf(holding) <= pos) holding = nextOf(holding);
  ASSERT_EQ(index.CharStart(text, pos), pos < text.size() ? holding : text.size()) << where << ", byte " << pos;
  const std::size_t codesBefore = CodesSize(std::string_view(text).substr(0, boundary));
  ASSERT_EQ(index.CodesAt(text, boundary), codesBefore) << where;
  if (boundary == text.size()) {
    ASSERT_EQ(index.TextAt(text, codesBefore), text.size()) << where;
    return;
  }
  const std::size_t next = static_cast<unsigned char>(text[boundary]) < 0x80 ? boundary + 1
                                                                              : std::min(boundary + 2, text.size());
  const std::size_t codesAfter = CodesSize(std::string_view(text).substr(0, next));
  for (std::size_t offset = codesBefore; offset < codesAfter; ++offset)
    ASSERT_EQ(index.TextAt(text, offset), boundary) << where << ", codes offset " << offset;
  // Each byte of the character, and the boundary itself, lead back to it.
  for (std::size_t byte = boundary; byte < next; ++byte) {
    ASSERT_EQ(index.CharStart(text, byte), boundary) << where;
    ASSERT_EQ(index.CharEnd(text, byte), next) << where;
  }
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
      Indexes indexes;
      indexes.whole.Convert(text, codes);
      indexes.inPieces.Convert(text, codes);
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
        CheckEdit(indexes, text, codes, at, removed, inserted, where);
        ASSERT_EQ(codes, CharsToCodes(text)) << where;
        for (int k = 0; k < 3; ++k)
          CheckPlaces(indexes.inPieces, text, random.Next(static_cast<std::uint32_t>(text.size() + 1)), where);
        CheckPlaces(indexes.inPieces, text, text.size(), where);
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
  Indexes index;
  index.whole.Convert(text, codes);
  index.inPieces.Convert(text, codes);
  // The blocks are made 4096 bytes long from the text's start: this leaves 10 bytes of
  // the second, then none of the fourth.
  CheckEdit(index, text, codes, 4096 + 5, 4086, "", "a block left with 10 bytes");
  CheckEdit(index, text, codes, 3 * 4096 - 4086, 4096, "", "a whole block deleted");
  for (int edit = 0; edit < 20; ++edit)
    CheckEdit(index, text, codes, random.Next(static_cast<std::uint32_t>(text.size())), 1, "\xD6\xD0", "an edit after");
  EXPECT_EQ(codes, CharsToCodes(text));
  for (std::size_t boundary = 0; boundary <= text.size(); boundary += 997)
    CheckPlaces(index.whole, text, boundary, "after the joined blocks");
}

// Text without a byte below 0x80, as Chinese in double-byte punctuation is: a change in
// the middle finds its boundary from its block's start, and an odd number of lead bytes
// makes the pairing of all the rest again.
TEST(CodesIndexEdits, TextOfDoubleByteCharactersOnly) {
  ScopedSettings settings;
  std::string text;
  for (int k = 0; k < 60000; ++k) text += "\xD6\xD0\xCE\xC4"[k % 4];
  std::string codes;
  Indexes index;
  index.whole.Convert(text, codes);
  index.inPieces.Convert(text, codes);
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
  Indexes index;
  index.whole.Convert(text, codes);
  index.inPieces.Convert(text, codes);
  EXPECT_TRUE(index.whole.CodesAt(text, 0) == 0 && index.whole.TextAt(text, 0) == 0);
  CheckEdit(index, text, codes, 0, 0, "A\xD6\xD0", "typed into the empty text");
  CheckEdit(index, text, codes, 3, 0, "\xB0", "a lead byte at the end");
  CheckEdit(index, text, codes, 4, 0, "B", "its trail");
  CheckEdit(index, text, codes, 0, 0, "\xC4", "a lead byte at the start");
  EXPECT_EQ(codes, CharsToCodes(text));
  CheckEdit(index, text, codes, 0, text.size(), "", "everything deleted");
  EXPECT_TRUE(codes.empty() && index.whole.TextSize() == 0 && index.inPieces.CodesSize() == 0);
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
  const TextChange change = ChangeBetween(oldText, newText);
  EXPECT_THROW(index.Reconvert(oldText, change, std::string_view(newText).substr(1, change.inserted), piece),
               ResultTooLong);
  EXPECT_THROW(index.Reconvert(oldText, change, "CC", piece), std::logic_error);
  EXPECT_THROW(index.Reconvert(oldText, TextChange{1, 2, 0}, "", piece), std::logic_error);
  EXPECT_TRUE(index.TextSize() == 2 && index.CodesSize() == codes.size() &&
              index.CodesAt(oldText, 1) == std::size_t{1} << 20);
}

}  // namespace
