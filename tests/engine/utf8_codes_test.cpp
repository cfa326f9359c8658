// UTF-8 text to UTF-8 codes through the SIMD path (fast_codes.h) gives what the scalar
// loop gives: the same codes, the same place and kind of the first bad character, on
// every path the processor has.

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

// Characters of one to four bytes mixed: control bytes (one hexadecimal digit), other
// ASCII, Latin letters, CJK, and characters beyond U+FFFF.
std::string Utf8Text(Random& random, std::size_t size) {
  static const char* const kChars[] = {"\x01", "\x0a", "a", "~", "\xc3\xa9", "\xd0\x96",  "\xe4\xb8\xad",
                                       "\xef\xbc\x8c", "\xe3\x80\x82", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"};
  std::string text;
  while (text.size() < size) text += kChars[random.Next(std::size(kChars))];
  return text;
}

CodesResult CodesOf(const std::string& text, const CodeFormat& format, std::size_t piece) {
  return codes_paths_support::CodesOf(text, Encoding::kUtf8, format, piece);
}

CodesResult ScalarCodesOf(const std::string& text, const CodeFormat& format, std::size_t piece) {
  return codes_paths_support::ScalarCodesOf(text, Encoding::kUtf8, format, piece);
}

CodeFormat Utf8Format(int radix, const char* separator) { return PlainFormat(Encoding::kUtf8, radix, separator); }

// Valid text of every mix, whole and in pieces that end inside characters, in the radices
// the SIMD path takes and the others, with separators of every size it takes and longer.
TEST(Utf8Codes, ValidTextAsTheScalarLoop) {
  Random random;
  std::vector<std::string> texts;
  for (int t = 0; t < 40; ++t) texts.push_back(Utf8Text(random, 40 + random.Next(3000)));
  texts.push_back(std::string(200, 'x') + Utf8Text(random, 200));
  std::vector<Path> paths = SimdPaths();
  for (const Path path : paths) {
    PathsUpTo upTo(path);
    for (const int radix : {16, 2, 10}) {
      for (const char* separator : {",", "", "; ", "12345678", "123456789"}) {
        const CodeFormat format = Utf8Format(radix, separator);
        for (std::size_t t = 0; t < texts.size(); ++t) {
          for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{77}}) {
            ASSERT_TRUE(CodesOf(texts[t], format, piece) == ScalarCodesOf(texts[t], format, piece))
                << NameOf(path) << ", radix " << radix << ", separator \"" << separator << "\", text " << t
                << ", pieces of " << piece;
          }
        }
      }
    }
  }
}

// A bad sequence after a kilobyte of valid text, at every place of the blocks of 16 and
// 32 bytes: the codes stop where the scalar loop stops, with the same bad character.
TEST(Utf8Codes, BadTextStopsWhereTheScalarLoopStops) {
  static const char* const kBad[] = {
      "\x80",              // a continuation byte without a lead
      "\xe4\xb8",          // a lead of three bytes with one continuation, then "x"
      "\xc0\x80",          // an overlong form
      "\xe0\x9f\xbf",      // an overlong form of three bytes
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // above U+10FFFF
      "\xf5\x80\x80\x80",  // a lead no character has
      "\xff",
      "\xc1",              // a lead no character has, alone
      "\xf0",              // a lead of four bytes, alone
  };
  Random random;
  const std::string before = Utf8Text(random, 1200);
  const std::string after = Utf8Text(random, 100);
  for (const Path path : SimdPaths()) {
    PathsUpTo upTo(path);
    for (const char* bad : kBad) {
      for (std::size_t at = 1000; at < 1070; ++at) {
        // Whole characters, then ASCII, up to `at` bytes, then the bad sequence.
        std::size_t cut = std::min(at, before.size());
        while (cut > 0 && (static_cast<unsigned char>(before[cut]) & 0xC0) == 0x80) --cut;
        std::string text = before.substr(0, cut);
        text.resize(at, 'y');
        text += bad;
        // Then more text, one byte, or the end: the bad sequence's error is seen in the
        // byte after it, or not at all.
        for (const std::string& rest : {"x" + after, std::string("x"), std::string()}) {
          const CodeFormat format = Utf8Format(16, ",");
          ASSERT_TRUE(CodesOf(text + rest, format, 1 << 20) == ScalarCodesOf(text + rest, format, 1 << 20))
              << NameOf(path) << ", bad sequence at " << at << ", then " << rest.size() << " bytes";
        }
      }
    }
  }
}

// The SIMD path itself takes valid text up to its last blocks, and bad text up to the
// bad character at the latest, with the scalar loop's codes of what it took.
TEST(Utf8Codes, SimdPathTakesValidTextToItsLastBlocks) {
  Random random;
  const std::string valid = Utf8Text(random, 5000);
  const std::string bad = valid.substr(0, 3000) + "\xe4\xb8" + "x" + valid.substr(3000);
  for (const Path path : SimdPaths()) {
    if (path < Path::kSsse3) continue;
    PathsUpTo upTo(path);
    for (const int radix : {16, 2}) {
      const CodeFormat format = Utf8Format(radix, ",");
      std::string codes;
      const std::size_t taken = fast_codes::AppendUtf8Codes(valid, radix, ",", codes);
      // All but the last two blocks and the character that their start splits.
      EXPECT_GE(taken, valid.size() - 3 * 32 - 4) << NameOf(path) << ", radix " << radix;
      EXPECT_EQ(codes, ScalarCodesOf(valid.substr(0, taken), format, 1 << 20).codes) << NameOf(path);
      codes.clear();
      const std::size_t badTaken = fast_codes::AppendUtf8Codes(bad, radix, ",", codes);
      // The text is cut at a character before the bad one, at most three blocks before it.
      std::size_t cut = 3000;
      while ((static_cast<unsigned char>(valid[cut]) & 0xC0) == 0x80) --cut;
      EXPECT_TRUE(badTaken <= cut && badTaken + 4 * 32 >= cut) << NameOf(path) << ", took " << badTaken;
      EXPECT_EQ(codes, ScalarCodesOf(bad.substr(0, badTaken), format, 1 << 20).codes) << NameOf(path);
    }
  }
}

}  // namespace
