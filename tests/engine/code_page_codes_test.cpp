// Text to codes in the code pages through the faster paths (engine/fast_codes.h) gives
// what the scalar loop gives, on every path the processor has: UTF-8 and GB18030 text to
// GB18030 codes, and UTF-8 text into the character-code page's gbk form. The same codes,
// as much of the text taken, the same place, kind and character where it stops.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "engine/fast_codes.h"
#include "tests/engine/codes_paths_support.h"
#include "tests/engine/engine_test_support.h"

namespace {

using namespace codes_paths_support;

// Characters of every kind the paths tell apart, in UTF-8.
const char* const kChars[] = {
    "a", "\n", "5", "\x01",  // ASCII: a digit after a lead is where GB18030's four bytes start
    "\xc3\xa9",              // é: two bytes in UTF-8 and in GB18030 and gbk
    "\xc2\x80",              // U+0080: two bytes in UTF-8, four in GB18030, none in gbk
    "\xe4\xb8\xad",          // 中: three bytes in UTF-8, two in the code pages
    "\xef\xbc\x8c",          // ，
    "\xe2\x82\xac",          // €: two bytes in GB18030, the single byte 0x80 in gbk
    "\xe3\x90\x80",          // U+3400: four bytes in GB18030, none in gbk
    "\xea\xb0\x80",          // 가: four bytes in GB18030
    "\xef\xbf\xbf",          // U+FFFF: GB18030's last four-byte code of the BMP
    "\xf0\x9f\x98\x80",      // 😀: four bytes in UTF-8 and GB18030
    "\xf4\x8f\xbf\xbf",      // U+10FFFF
};
// The characters gbk has.
const char* const kGbkChars[] = {"a", "\n", "5", "\x01", "\xc3\xa9", "\xe4\xb8\xad", "\xef\xbc\x8c", "\xe2\x82\xac"};

// Runs of one character, of every length, one after another: runs of leads, of
// three-byte characters, of four-byte characters, that begin and end at every offset of
// the blocks of 16 and 32 bytes.
template <std::size_t N>
std::string Runs(Random& random, const char* const (&chars)[N], std::size_t size) {
  std::string text;
  while (text.size() < size) {
    const char* ch = chars[random.Next(N)];
    for (std::uint32_t k = 1 + random.Next(random.Next(4) == 0 ? 40 : 6); k > 0; --k) text += ch;
  }
  return text;
}

std::string InEncoding(const std::string& utf8, Encoding e) {
  std::string out;
  EXPECT_FALSE(TextConverter(Encoding::kUtf8, e).Append(utf8, true, out).bad);
  return out;
}

CodeFormat PagesForm(int radix, std::string separator) { return PlainFormat(Encoding::kGbk, radix, std::move(separator)); }
CodeFormat Gb18030Form(int radix, std::string separator) {
  return PlainFormat(Encoding::kGb18030, radix, std::move(separator));
}

// The separators of every size the page's writer takes in its SIMD loops and beyond, and
// one longer than the faster paths take.
const std::string kSeparators[] = {",", "", "; ", "12345678", "123456789", std::string(65, '-')};

struct Conversion {
  const char* name;
  Encoding from;
  CodeFormat (*format)(int, std::string);
};

const Conversion kConversions[] = {
    {"utf-8 to gb18030 codes", Encoding::kUtf8, Gb18030Form},
    {"gb18030 to gb18030 codes", Encoding::kGb18030, Gb18030Form},
    {"utf-8 to the page's form", Encoding::kUtf8, PagesForm},
};

// Valid text of every mix, whole and in pieces that end inside characters, in every
// radix and with separators of every size.
TEST(CodePageCodes, ValidTextAsTheScalarLoop) {
  Random random;
  std::vector<std::string> texts;
  for (int t = 0; t < 24; ++t) texts.push_back(Runs(random, kChars, 40 + random.Next(3000)));
  std::vector<std::string> gbkTexts;
  for (int t = 0; t < 12; ++t) gbkTexts.push_back(Runs(random, kGbkChars, 40 + random.Next(3000)));
  for (const Path path : SimdPaths()) {
    PathsUpTo upTo(path);
    for (const Conversion& c : kConversions) {
      const bool gbk = c.format == PagesForm;
      for (const int radix : {16, 2, 8, 10}) {
        for (const std::string& separator : kSeparators) {
          const CodeFormat format = c.format(radix, separator);
          for (const std::string& utf8 : gbk ? gbkTexts : texts) {
            const std::string text = c.from == Encoding::kUtf8 ? utf8 : InEncoding(utf8, c.from);
            for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{77}}) {
              const CodesResult scalar = ScalarCodesOf(text, c.from, format, piece);
              ASSERT_FALSE(scalar.bad);
              ASSERT_EQ(CodesOf(text, c.from, format, piece), scalar)
                  << NameOf(path) << ", " << c.name << ", radix " << radix << ", separator of "
                  << separator.size() << ", text of " << text.size() << ", pieces of " << piece;
            }
          }
        }
      }
    }
  }
}

// Text that is no character of its encoding, or a character the codes' encoding does not
// have, after a kilobyte of valid text at every place of the blocks of 16 and 32 bytes:
// the codes stop where the scalar loop stops, for the same reason.
TEST(CodePageCodes, StopsWhereTheScalarLoopStops) {
  struct Bad {
    Encoding from;
    CodeFormat format;
    const char* bytes;
  };
  const Bad kBad[] = {
      {Encoding::kUtf8, Gb18030Form(16, ","), "\x80"},              // a continuation byte alone
      {Encoding::kUtf8, Gb18030Form(16, ","), "\xe4\xb8"},          // cut short
      {Encoding::kUtf8, Gb18030Form(10, ","), "\xed\xa0\x80"},      // a surrogate
      {Encoding::kUtf8, Gb18030Form(16, ","), "\xf0"},              // a lead alone
      {Encoding::kGb18030, Gb18030Form(16, ","), "\x80"},           // no lead
      {Encoding::kGb18030, Gb18030Form(16, ","), "\xff"},
      {Encoding::kGb18030, Gb18030Form(2, ","), "\x81\x7f"},        // no second byte
      {Encoding::kGb18030, Gb18030Form(16, ","), "\x81\xff"},
      {Encoding::kGb18030, Gb18030Form(16, ""), "\x81 "},           // a lead before ASCII
      {Encoding::kGb18030, Gb18030Form(16, ","), "\x81\x30\x20"},   // four bytes cut short
      {Encoding::kGb18030, Gb18030Form(8, ","), "\x81\x30\x81"},
      {Encoding::kGb18030, Gb18030Form(16, ","), "\x85\x30\x81\x30"},  // four bytes of no character
      {Encoding::kGb18030, Gb18030Form(16, ","), "\xe3\x32\x9a\x36"},  // past U+10FFFF
      {Encoding::kGb18030, Gb18030Form(10, ";"), "\x84\x31\xa5\x30"},  // past the BMP's codes
      {Encoding::kGb18030, Gb18030Form(16, ","), "\xd6"},           // a lead at the end
      {Encoding::kUtf8, PagesForm(16, ","), "\xea\xb0\x80"},        // 가: not in gbk
      {Encoding::kUtf8, PagesForm(16, ","), "\xc2\x80"},            // U+0080: not in gbk
      {Encoding::kUtf8, PagesForm(10, ","), "\xf0\x9f\x98\x80"},    // 😀
      {Encoding::kUtf8, PagesForm(16, ","), "\xe4\xb8"},            // cut short
  };
  Random random;
  const std::string before = Runs(random, kGbkChars, 1200);
  const std::string after = Runs(random, kGbkChars, 100);
  for (const Path path : SimdPaths()) {
    PathsUpTo upTo(path);
    for (const Bad& bad : kBad) {
      const std::string valid = bad.from == Encoding::kUtf8 ? before : InEncoding(before, bad.from);
      for (std::size_t at = 1000; at < 1070; ++at) {
        // Whole characters, then ASCII, up to `at` bytes, then the bad bytes.
        std::size_t cut = std::min(at, valid.size());
        while (CodesOf(valid.substr(0, cut), bad.from, bad.format, 1 << 20).bad) --cut;
        std::string text = valid.substr(0, cut);
        text.resize(at, 'y');
        text += bad.bytes;
        for (const std::string& rest : {"x" + after, std::string("0"), std::string()}) {
          for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{300}}) {
            const CodesResult scalar = ScalarCodesOf(text + rest, bad.from, bad.format, piece);
            ASSERT_EQ(CodesOf(text + rest, bad.from, bad.format, piece), scalar)
                << NameOf(path) << ", " << EncodingName(bad.from) << " bad bytes at " << at << ", then "
                << rest.size() << " bytes, pieces of " << piece;
          }
        }
      }
    }
  }
}

// The faster paths themselves take all but the last blocks of valid text, with the
// scalar loop's codes of what they took.
TEST(CodePageCodes, FasterPathsTakeValidTextToItsLastBlocks) {
  Random random;
  const std::string utf8 = Runs(random, kChars, 5000);
  const std::string gb18030 = InEncoding(utf8, Encoding::kGb18030);
  const std::string gbkUtf8 = Runs(random, kGbkChars, 5000);
  for (const Path path : SimdPaths()) {
    PathsUpTo upTo(path);
    const bool ssse3 = path >= Path::kSsse3;
    std::string codes, scratch;
    std::size_t taken = fast_codes::AppendGb18030Codes(gb18030, 10, ",", codes);
    EXPECT_EQ(taken, gb18030.size()) << NameOf(path);
    EXPECT_EQ(codes, ScalarCodesOf(gb18030, Encoding::kGb18030, Gb18030Form(10, ","), 1 << 20).codes);
    codes.clear();
    taken = fast_codes::AppendGb18030CodesOfUtf8(utf8, 16, ",", codes, scratch);
    EXPECT_TRUE(ssse3 ? taken + 3 * 32 + 4 >= utf8.size() : taken == 0) << NameOf(path) << ", took " << taken;
    EXPECT_EQ(codes, ScalarCodesOf(utf8.substr(0, taken), Encoding::kUtf8, Gb18030Form(16, ","), 1 << 20).codes);
    std::string gbk;
    taken = fast_codes::AppendGbkText(gbkUtf8, gbk);
    EXPECT_TRUE(ssse3 ? taken + 3 * 32 + 4 >= gbkUtf8.size() : taken == 0) << NameOf(path) << ", took " << taken;
    EXPECT_EQ(gbk, InEncoding(gbkUtf8.substr(0, taken), Encoding::kGbk));
  }
}

}  // namespace
