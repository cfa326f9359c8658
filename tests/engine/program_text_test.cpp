// The program's text (GBK, with GB18030's four-byte codes for what GBK lacks) and text
// files in the encodings users have: what Open recognises and reads, and what Save
// writes.

#include "engine/program_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/engine.h"

namespace {

// Narrows each value to one char, zero bytes included, so UTF-16 rows such as {0x41, 0x00} keep
// their full length. Listing bytes as numbers also avoids a hex escape in a string literal running
// on into a letter or digit after it.
std::string Bytes(std::initializer_list<unsigned> bytes) {
  std::string s;
  for (unsigned b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// The pointer lasts only as long as `s` lives unchanged, and it carries no length, so callers pass
// the size beside it.
const unsigned char* Data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The character's bytes as WriteProgramChar gives them. A count of 0 becomes an empty string,
// which is how the test over all scalar values sees that a surrogate has no form.
std::string ProgramForm(char32_t ch) {
  unsigned char out[kMaxCharBytes];
  const std::size_t n = WriteProgramChar(ch, out);
  return std::string(reinterpret_cast<const char*>(out), n);
}

// ---- One character ---------------------------------------------------------------

struct CharCase {
  const char* name;
  char32_t ch;
  std::string bytes;
  friend void PrintTo(const CharCase& row, std::ostream* os) { *os << row.name; }
};

// Four-byte codes count in mixed radix: the second and fourth bytes have 10 values from 0x30, the
// third has 126 from 0x81. From U+10000 on they run in step with the character, starting at 90 30
// 81 30. U+1F600 is 62976 past U+10000, which is 4 * 12600 + 9 * 1260 + 123 * 10 + 6, so the bytes
// are 0x90 + 4, 0x30 + 9, 0x81 + 123 and 0x30 + 6: 94 39 FC 36. Below U+10000 the codes skip what
// two-byte codes hold: U+00A5 has index 36, not 37, because GBK has U+00A4.
const CharCase kCharCases[] = {
    {"AsciiIsItself", U'A', "A"},
    {"TheEuroSignIsGbks80", 0x20AC, Bytes({0x80})},
    {"ZhongIsItsGbkPair", 0x4E2D, Bytes({0xD6, 0xD0})},
    {"APrivateUseCharacterOfGbkKeepsItsPair", 0xE78D, Bytes({0xA6, 0xD9})},
    {"GrinningFaceTakesItsFourByteCode", 0x1F600, Bytes({0x94, 0x39, 0xFC, 0x36})},
    {"TheFirstExtensionBCharacter", 0x20000, Bytes({0x95, 0x32, 0x82, 0x36})},
    {"TheLastScalarValue", 0x10FFFF, Bytes({0xE3, 0x32, 0x9A, 0x35})},
    {"U0080IsTheFirstFourByteCode", 0x0080, Bytes({0x81, 0x30, 0x81, 0x30})},
    {"TheYenSignThatGbkLacks", 0x00A5, Bytes({0x81, 0x30, 0x84, 0x36})},
    {"TheLastBmpFourByteCode", 0xFFFF, Bytes({0x84, 0x31, 0xA4, 0x39})},
    // GB 18030-2022 (and 2005 for U+1E3F) put these at two-byte codes where GBK has
    // private-use characters: they take those characters' four-byte codes.
    {"VerticalCommaTakesTheFourByteCodeOfE78D", 0xFE10, Bytes({0x84, 0x31, 0x82, 0x36})},
    {"U9FB4TakesTheFourByteCodeOfE81E", 0x9FB4, Bytes({0x82, 0x35, 0x90, 0x37})},
    {"MWithAcuteTakesTheFourByteCodeOfE7C7", 0x1E3F, Bytes({0x81, 0x35, 0xF4, 0x37})},
};

class ProgramChars : public ::testing::TestWithParam<CharCase> {};

// Both directions are checked against the literal bytes, so a writer and a reader that shared the
// same wrong mapping would still fail here.
TEST_P(ProgramChars, WritesAndReadsTheCharacter) {
  const CharCase& row = GetParam();
  EXPECT_EQ(ProgramForm(row.ch), row.bytes);
  const CharRead read = ReadProgramChar(Data(row.bytes), row.bytes.size());
  EXPECT_EQ(read.status, ReadStatus::kChar);
  EXPECT_EQ(read.length, row.bytes.size());
  EXPECT_EQ(read.ch, row.ch);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramChars, ::testing::ValuesIn(kCharCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NotACharCase {
  const char* name;
  std::string bytes;
  ReadStatus status;
  // How many bytes a caller may skip: 1 for kNotAChar, so that reading resumes at the byte after
  // the lead, and 0 for kIncomplete, where nothing is consumed.
  unsigned length;
  friend void PrintTo(const NotACharCase& row, std::ostream* os) { *os << row.name; }
};

// What separates the two statuses is whether more bytes could still complete the character. 81 30
// 81 lacks only a last digit and is incomplete; in 81 30 41 30 the third byte already rules a
// four-byte code out. The last two rows have the right shape but name no character: 84 31 A4 39 is
// U+FFFF, so 84 31 A5 30 lies just past the BMP, and FE 39 FE 39 lies beyond E3 32 9A 35, the code
// of U+10FFFF.
const NotACharCase kNotACharCases[] = {
    {"ByteFFAlone", Bytes({0xFF, 0x41}), ReadStatus::kNotAChar, 1},
    {"LeadByteBeforeAnAsciiLetter", Bytes({0xB0, 0x20}), ReadStatus::kNotAChar, 1},
    {"LeadByteAtTheEnd", Bytes({0xB0}), ReadStatus::kIncomplete, 0},
    {"LeadAndDigitAtTheEnd", Bytes({0x81, 0x30}), ReadStatus::kIncomplete, 0},
    {"LeadDigitLeadAtTheEnd", Bytes({0x81, 0x30, 0x81}), ReadStatus::kIncomplete, 0},
    {"LeadDigitThenNoLead", Bytes({0x81, 0x30, 0x41, 0x30}), ReadStatus::kNotAChar, 1},
    {"LeadDigitLeadThenNoDigit", Bytes({0x81, 0x30, 0x81, 0x41}), ReadStatus::kNotAChar, 1},
    {"FourBytesBetweenTheBmpAndThePlanes", Bytes({0x84, 0x31, 0xA5, 0x30}), ReadStatus::kNotAChar, 1},
    {"FourBytesPastTheLastPlane", Bytes({0xFE, 0x39, 0xFE, 0x39}), ReadStatus::kNotAChar, 1},
};

class ProgramNotAChar : public ::testing::TestWithParam<NotACharCase> {};

TEST_P(ProgramNotAChar, IsReadAsNoCharacter) {
  const NotACharCase& row = GetParam();
  const CharRead read = ReadProgramChar(Data(row.bytes), row.bytes.size());
  EXPECT_EQ(read.status, row.status);
  EXPECT_EQ(read.length, row.length);
  // The shape of the bytes is not enough for this function: it has to refuse well-formed codes
  // without a character, as in the last two rows, and must not read past the end of the short
  // ones.
  EXPECT_FALSE(IsFourByteCharAt(row.bytes, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramNotAChar, ::testing::ValuesIn(kNotACharCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every scalar value has one form, which reads back as that character; every GBK pair
// reads as GBK reads it, so a GBK text is the program's text byte for byte.
TEST(ProgramText, EveryScalarValueHasOneFormThatReadsBack) {
  // Starts at 1, so the zero character is not part of the rule tested here. The checks are ASSERTs
  // because a broken mapping would otherwise report a failure for up to a million values.
  for (char32_t ch = 1; ch <= 0x10FFFF; ++ch) {
    const std::string form = ProgramForm(ch);
    if (!IsScalarValue(ch)) {
      // The surrogates U+D800 to U+DFFF come here: they are in the range of the loop but are no
      // scalar values.
      ASSERT_TRUE(form.empty()) << std::hex << static_cast<unsigned>(ch);
      continue;
    }
    ASSERT_TRUE(form.size() == 1 || form.size() == 2 || form.size() == 4) << std::hex << static_cast<unsigned>(ch);
    const CharRead read = ReadProgramChar(Data(form), form.size());
    ASSERT_EQ(read.status, ReadStatus::kChar) << std::hex << static_cast<unsigned>(ch);
    ASSERT_EQ(read.ch, ch) << std::hex << static_cast<unsigned>(ch);
    ASSERT_EQ(read.length, form.size());
    // Checked in both directions: one- and two-byte forms must not be taken for four-byte ones
    // either.
    ASSERT_EQ(IsFourByteCharAt(form, 0), form.size() == 4);
  }
}

TEST(ProgramText, EveryGbkPairReadsAsGbkReadsIt) {
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      // GBK's trail bytes run from 0x40 to 0xFE with 0x7F left out.
      if (trail == 0x7F) continue;
      const std::string pair = Bytes({lead, trail});
      const CharRead gbk = ReadChar(Encoding::kGbk, Data(pair), 2);
      const CharRead read = ReadProgramChar(Data(pair), 2);
      // A pair that GBK leaves unassigned is still skipped whole, unlike a lead byte before
      // something that is no trail byte, which counts as 1.
      ASSERT_EQ(read.length, 2u) << std::hex << lead << trail;
      ASSERT_EQ(read.status, gbk.status == ReadStatus::kChar ? ReadStatus::kChar : ReadStatus::kNotAChar);
      // Without a character `ch` has to be 0, so that no stale or partial value reaches a caller.
      ASSERT_EQ(read.ch, gbk.status == ReadStatus::kChar ? gbk.ch : 0);
    }
  }
}

// ---- Open: recognising and reading a file ---------------------------------------

const std::string kZhongUtf8 = Bytes({0xE4, 0xB8, 0xAD});
const std::string kZhongGbk = Bytes({0xD6, 0xD0});
const std::string kGrinningUtf8 = Bytes({0xF0, 0x9F, 0x98, 0x80});
// U+1F600 in the program's text, the same character as kGrinningUtf8.
const std::string kGrinning = Bytes({0x94, 0x39, 0xFC, 0x36});

struct ReadCase {
  const char* name;
  std::string bytes;
  // Empty lets the reader recognise the encoding from the bytes; a value is the user's choice and
  // overrides that.
  std::optional<TextFileEncoding> chosen;
  // The encoding reported back. Its mark flag tells what the bytes held, not what was chosen:
  // choosing kUtf8Bom for bytes without a mark reports kUtf8, and the reverse holds too.
  TextFileEncoding encoding;
  std::string text;  // or, with `badAt`, empty
  // Counted in the file's bytes with the mark included: in EF BB BF 41 FF the bad byte is at 4.
  std::optional<std::uint64_t> badAt = std::nullopt;
  friend void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }
};

constexpr TextFileEncoding kGbk{Encoding::kGbk, false};
constexpr TextFileEncoding kUtf8{Encoding::kUtf8, false};
constexpr TextFileEncoding kUtf8Bom{Encoding::kUtf8, true};
constexpr TextFileEncoding kUtf16LeBom{Encoding::kUtf16Le, true};
constexpr TextFileEncoding kUtf16BeBom{Encoding::kUtf16Be, true};

// Without a choice, a byte order mark decides first; then text that is valid UTF-8 to its last
// byte and not plain ASCII is UTF-8; everything else is GBK, which refuses nothing and keeps
// broken characters. Once a mark or a choice has settled on UTF-8 or UTF-16, a bad sequence is
// refused instead of falling back to GBK. The surrogate pair D83D DE00 reads as 0x10000 + 0x3D *
// 0x400 + 0x200, which is U+1F600.
const ReadCase kReadCases[] = {
    {"AnEmptyFileIsGbk", "", {}, kGbk, ""},
    {"AsciiIsGbkAsItAlwaysWas", "Hello\r\n", {}, kGbk, "Hello\r\n"},
    {"GbkStaysByteForByte", kZhongGbk + "A", {}, kGbk, kZhongGbk + "A"},
    {"ABrokenCharacterStaysInGbk", Bytes({0x41, 0x42, 0xB0}), {}, kGbk, Bytes({0x41, 0x42, 0xB0})},
    {"ZeroBytesAreLeftOutOfGbk", std::string("A\0B", 3), {}, kGbk, "AB"},
    {"ValidUtf8WithChineseIsUtf8", "A" + kZhongUtf8, {}, kUtf8, "A" + kZhongGbk},
    {"Utf8ACharacterGbkLacksTakesItsFourByteCode", kGrinningUtf8, {}, kUtf8, kGrinning},
    {"Utf8WithABadByteLaterIsGbk", kZhongUtf8 + Bytes({0xFF}), {}, kGbk, kZhongUtf8 + Bytes({0xFF})},
    {"Utf8EndingInsideACharacterIsGbk", kZhongUtf8 + Bytes({0xE4, 0xB8}), {}, kGbk,
     kZhongUtf8 + Bytes({0xE4, 0xB8})},
    {"Utf8MarkGivesUtf8", Bytes({0xEF, 0xBB, 0xBF}) + kZhongUtf8, {}, kUtf8Bom, kZhongGbk},
    {"Utf8MarkWithAsciiOnly", Bytes({0xEF, 0xBB, 0xBF}) + "A", {}, kUtf8Bom, "A"},
    {"Utf8MarkBeforeABadByteIsRefusedThere", Bytes({0xEF, 0xBB, 0xBF, 0x41, 0xFF}), {}, kUtf8Bom, "", 4},
    {"Utf16LeMark", Bytes({0xFF, 0xFE, 0x2D, 0x4E, 0x41, 0x00}), {}, kUtf16LeBom, kZhongGbk + "A"},
    {"Utf16BeMark", Bytes({0xFE, 0xFF, 0x4E, 0x2D, 0x00, 0x41}), {}, kUtf16BeBom, kZhongGbk + "A"},
    {"Utf16LeSurrogatePair", Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), {}, kUtf16LeBom, kGrinning},
    {"Utf16LeLoneSurrogateIsRefused", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x00, 0xDC}), {}, kUtf16LeBom, "", 4},
    {"Utf16LeOddLengthIsRefused", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), {}, kUtf16LeBom, "", 4},
    {"Utf16ZeroCharactersAreLeftOut", Bytes({0xFF, 0xFE, 0x00, 0x00, 0x41, 0x00}), {}, kUtf16LeBom, "A"},
    {"ChosenGbkTakesUtf8Bytes", kZhongUtf8, kGbk, kGbk, kZhongUtf8},
    {"ChosenUtf8WithoutAMark", kZhongUtf8, kUtf8Bom, kUtf8, kZhongGbk},
    {"ChosenUtf8LeavesItsMarkOut", Bytes({0xEF, 0xBB, 0xBF}) + "A", kUtf8, kUtf8Bom, "A"},
    {"ChosenUtf16LeWithoutAMark", Bytes({0x2D, 0x4E}), TextFileEncoding{Encoding::kUtf16Le, true},
     TextFileEncoding{Encoding::kUtf16Le, false}, kZhongGbk},
    {"ChosenGb18030", Bytes({0xA6, 0xD9, 0x81, 0x30, 0x84, 0x36}), TextFileEncoding{Encoding::kGb18030, false},
     TextFileEncoding{Encoding::kGb18030, false}, Bytes({0x84, 0x31, 0x82, 0x36, 0x81, 0x30, 0x84, 0x36})},
    {"ChosenBig5", Bytes({0xA4, 0xA4, 0x80}), TextFileEncoding{Encoding::kBig5, false},
     TextFileEncoding{Encoding::kBig5, false}, kZhongGbk + Bytes({0x81, 0x30, 0x81, 0x30})},
    {"ChosenUtf8RefusesGbk", kZhongGbk, kUtf8, kUtf8, "", 0},
};

class ReadingFiles : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingFiles, RecognisesAndReads) {
  const ReadCase& row = GetParam();
  const ReadText read = ReadTextFileBytes(row.bytes, row.chosen);
  EXPECT_EQ(read.encoding, row.encoding);
  // A refused file has to leave the text empty, so the part read before the bad character is not
  // handed out.
  EXPECT_EQ(read.text, row.text);
  // An ASSERT, since the offset comparison below dereferences both optionals.
  ASSERT_EQ(read.bad.has_value(), row.badAt.has_value());
  if (read.bad) {
    EXPECT_EQ(read.bad->offset, *row.badAt);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadingFiles, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Save: writing a text in an encoding -------------------------------------------

struct WriteCase {
  const char* name;
  std::string text;
  TextFileEncoding encoding;
  std::string bytes;  // or, with `bad`, empty
  std::optional<BadText::Kind> bad = std::nullopt;
  // An offset in the program's text, not in the output: "AB" before the face gives 2. It is
  // compared only when `bad` is set.
  std::uint64_t badAt = 0;
  friend void PrintTo(const WriteCase& row, std::ostream* os) { *os << row.name; }
};

// GBK output copies the text unread, so a lone B0 passes through. The other encodings must decode
// each character first, which is why the same B0 is refused in UTF-8. In GB18030, 84 31 82 36 is
// U+FE10 and goes out as the two-byte A6 D9, and the euro sign moves from 80 to A2 E3.
const WriteCase kWriteCases[] = {
    {"GbkIsTheTextAsItIs", kZhongGbk + kGrinning + Bytes({0xB0}), kGbk, kZhongGbk + kGrinning + Bytes({0xB0})},
    {"Utf8", "A" + kZhongGbk + kGrinning, kUtf8, "A" + kZhongUtf8 + kGrinningUtf8},
    {"Utf8WithItsMark", "A", kUtf8Bom, Bytes({0xEF, 0xBB, 0xBF, 0x41})},
    {"TheEuroSignInUtf8", Bytes({0x80}), kUtf8, Bytes({0xE2, 0x82, 0xAC})},
    {"Utf16LeWithItsMark", kZhongGbk + "A" + kGrinning, kUtf16LeBom,
     Bytes({0xFF, 0xFE, 0x2D, 0x4E, 0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE})},
    {"Utf16Be", "A", kUtf16BeBom, Bytes({0xFE, 0xFF, 0x00, 0x41})},
    {"Gb18030WritesTheMovedCharactersAtTheirCodes", Bytes({0x84, 0x31, 0x82, 0x36, 0x80}),
     TextFileEncoding{Encoding::kGb18030, false}, Bytes({0xA6, 0xD9, 0xA2, 0xE3})},
    {"Big5CannotHoldTheGrinningFace", "AB" + kGrinning, TextFileEncoding{Encoding::kBig5, false}, "",
     BadText::kCannotHold, 2},
    {"ABrokenCharacterIsNoUtf8", "A" + Bytes({0xB0}) + " B", kUtf8, "", BadText::kNotAChar, 1},
};

class WritingFiles : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritingFiles, WritesTheTextInTheEncoding) {
  const WriteCase& row = GetParam();
  const WrittenText written = WriteTextFileBytes(row.text, row.encoding);
  // When a character cannot be written, no bytes come back at all, so a caller never holds half a
  // file.
  EXPECT_EQ(written.bytes, row.bytes);
  ASSERT_EQ(written.bad.has_value(), row.bad.has_value());
  if (written.bad) {
    EXPECT_EQ(written.bad->kind, *row.bad);
    EXPECT_EQ(written.bad->offset, row.badAt);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WritingFiles, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A text of every kind of character, written in each encoding that holds it all and
// read back in it, is the text again: Save and Open give back what was saved.
TEST(ProgramText, SaveAndOpenGiveTheTextBack) {
  // The fixed seed makes the same text on each run, so a failure can be repeated.
  std::mt19937 random(25);
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    const unsigned kind = random() % 4;
    // The four ranges are printable ASCII, U+4E00 to U+9FFF, U+0080 to U+FF7F, and the planes from
    // U+10000 to U+10FFFF.
    char32_t ch = kind == 0   ? 0x20 + random() % 0x5F
                  : kind == 1 ? 0x4E00 + random() % 0x5200
                  : kind == 2 ? 0x80 + random() % 0xFF00
                              : 0x10000 + random() % 0x100000;
    // The third range includes the surrogates, whose form is empty; a question mark stands in for
    // them.
    if (!IsScalarValue(ch)) ch = U'?';
    text += ProgramForm(ch);
  }
  // Big5 is left out because it cannot hold every character here, and the UTF-16 forms carry their
  // mark because the recognition below depends on it.
  for (const TextFileEncoding encoding :
       {kGbk, kUtf8, kUtf8Bom, kUtf16LeBom, kUtf16BeBom, TextFileEncoding{Encoding::kGb18030, false}}) {
    SCOPED_TRACE(std::string(EncodingName(encoding.encoding)) + (encoding.byteOrderMark ? " with its mark" : ""));
    const WrittenText written = WriteTextFileBytes(text, encoding);
    ASSERT_FALSE(written.bad);
    const ReadText read = ReadTextFileBytes(written.bytes, encoding);
    EXPECT_EQ(read.encoding, encoding);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of tens of kilobytes.
    EXPECT_TRUE(read.text == text);
    // Recognised without a choice too, but for GB18030, which reads as GBK bytes.
    if (encoding.encoding != Encoding::kGb18030) {
      // The marked forms are recognised by their mark, plain UTF-8 by being valid throughout, and
      // GBK because this text's pairs are not valid UTF-8.
      const ReadText recognised = ReadTextFileBytes(written.bytes);
      EXPECT_EQ(recognised.encoding, encoding);
      EXPECT_TRUE(recognised.text == text);
    }
  }
}

}  // namespace
