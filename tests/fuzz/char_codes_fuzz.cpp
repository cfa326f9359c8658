// CharsToCodes on any text, in each radix, with any separator: digits, the letters a-f
// and long runs of one byte included; texts up to megabytes.
//
// Input: byte 0 picks the radix setting (bits 0-1), whether the separator may hold code
// digits (bit 2), whether it is one byte repeated (bit 3) and how often the text is
// repeated (bits 4-7: 2^n times, up to megabytes); byte 1 gives the separator's length
// (times 257 for a repeated byte); the next bytes are the separator; the rest is the
// text (zero bytes dropped).
// Properties:
// - every form of the conversion (by value, into a kept std::string, into a kept
//   TextBuffer) gives exactly the codes written out independently below, and CodesSize
//   gives their size; every path gives them too: the table code alone, SSE2 without the
//   newer paths, SSSE3 without AVX2 and AVX2, as far as the processor has them;
// - with a separator free of code digits, the output splits back, code by separator,
//   into exactly the codes of the text, each a lead byte of 0x80 or above paired with
//   the byte after it (0 at the end), written with no leading zeros and lower-case
//   digits, the separator after every code, the last included.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "base/simd.h"
#include "engine/text_buffer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kRadixOfSetting[] = {2, 8, 10, 16};

// Digits of all four radices: a separator holds none of them, so a code ends exactly
// where its separator begins.
bool IsCodeDigit(char c) { return fuzz::IsAsciiDigit(c) || (c >= 'a' && c <= 'f'); }

// A separator byte from any fuzz byte: never zero, and never a code digit unless
// digits are allowed.
char SeparatorByte(std::uint8_t b, bool digitsAllowed) {
  const char c = static_cast<char>(b);
  if (b == 0) return '0';
  return !digitsAllowed && IsCodeDigit(c) ? static_cast<char>(b | 0x80) : c;
}

// The codes of `text` as the pairing rule gives them, written out independently of
// the engine's conversion.
std::vector<std::uint32_t> CodesOf(const std::string& text) {
  std::vector<std::uint32_t> codes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
      codes.push_back(b);
    } else {
      const std::uint32_t trail = i + 1 < text.size() ? static_cast<std::uint8_t>(text[++i]) : 0;
      codes.push_back(std::uint32_t{b} << 8 | trail);
    }
  }
  return codes;
}

// `value` in `radix` by repeated division: lower-case digits, no leading zeros.
std::string DigitsOf(std::uint32_t value, int radix) {
  std::string reversed;
  do {
    reversed.push_back("0123456789abcdef"[value % static_cast<std::uint32_t>(radix)]);
    value /= static_cast<std::uint32_t>(radix);
  } while (value != 0);
  return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace

// The kept results live from one input to the next, as a page's do.
std::string g_keptString;
TextBuffer g_keptBuffer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t setting = data[0] & 3;
  const bool digitsAllowed = (data[0] & 4) != 0;
  const bool repeatedByte = (data[0] & 8) != 0;
  const unsigned textRepeats = 1u << (data[0] >> 4);
  std::string separator;
  std::size_t used = 2;
  if (repeatedByte) {
    if (size < 3) return 0;
    separator.assign(std::size_t{data[1]} * 257, SeparatorByte(data[2], digitsAllowed));
    used = 3;
  } else {
    const std::size_t separatorSize = std::min<std::size_t>(data[1], size - 2);
    for (std::size_t i = 0; i < separatorSize; ++i)
      separator.push_back(SeparatorByte(data[2 + i], digitsAllowed));
    used = 2 + separatorSize;
  }
  const std::string piece = fuzz::TextOf(data + used, size - used);
  std::string text;
  // Up to megabytes of text, with a result of at most a few megabytes, so that a run
  // stays short.
  const std::size_t perByte = 17 + separator.size();
  for (unsigned r = 0; r < textRepeats && (text.size() + piece.size()) * perByte < (4u << 20); ++r)
    text += piece;

  g_codeRadix = setting;
  g_separator = separator;
  const int radix = kRadixOfSetting[setting];
  const std::vector<std::uint32_t> codes = CodesOf(text);
  std::string expected;
  for (std::uint32_t code : codes) expected += DigitsOf(code, radix) + separator;

  const std::string output = CharsToCodes(text);
  FUZZ_CHECK(output == expected);
  FUZZ_CHECK(CodesSize(text) == expected.size());
  CharsToCodes(text, g_keptString);
  FUZZ_CHECK(g_keptString == expected);
  CharsToCodes(text, g_keptBuffer);
  FUZZ_CHECK(g_keptBuffer.View() == expected);
  simd::g_sse2PathsAllowed = false;
  const bool tableCodeAgrees = CharsToCodes(text) == expected && CodesSize(text) == expected.size();
  simd::g_sse2PathsAllowed = true;
  FUZZ_CHECK(tableCodeAgrees);
  simd::g_ssse3PathAllowed = false;
  const bool sse2Agrees = CharsToCodes(text) == expected && CodesSize(text) == expected.size();
  simd::g_ssse3PathAllowed = true;
  FUZZ_CHECK(sse2Agrees);
  simd::g_avx2PathAllowed = false;
  CharsToCodes(text, g_keptString);
  const bool ssse3Agrees = g_keptString == expected && CodesSize(text) == expected.size();
  simd::g_avx2PathAllowed = true;
  FUZZ_CHECK(ssse3Agrees);

  // Read the output back: digits, then exactly the separator, until the end. With the
  // empty separator the codes run together, and a separator holding digits runs into
  // them: then only the comparisons above apply.
  if (separator.empty() || std::any_of(separator.begin(), separator.end(), IsCodeDigit)) return 0;
  std::size_t pos = 0;
  std::size_t index = 0;
  while (pos < output.size()) {
    std::size_t end = pos;
    while (end < output.size() && IsCodeDigit(output[end])) ++end;
    FUZZ_CHECK(end > pos);
    std::uint32_t value = 0;
    const auto [ptr, error] =
        std::from_chars(output.data() + pos, output.data() + end, value, radix);
    FUZZ_CHECK(error == std::errc() && ptr == output.data() + end);
    FUZZ_CHECK(end - pos == 1 || output[pos] != '0');
    FUZZ_CHECK(index < codes.size() && value == codes[index]);
    FUZZ_CHECK(output.compare(end, separator.size(), separator) == 0);
    pos = end + separator.size();
    ++index;
  }
  FUZZ_CHECK(index == codes.size());
  return 0;
}
