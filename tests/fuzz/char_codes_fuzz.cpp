// CharsToCodes on any text, in each radix, with any separator free of digits.
//
// Input: byte 0 picks the radix setting (its low two bits), byte 1 the separator's
// length, the next bytes the separator; the rest is the text (zero bytes dropped).
// Properties:
// - the output splits back, code by separator, into exactly the codes of the text,
//   each a lead byte of 0x80 or above paired with the byte after it (0 at the end);
// - every code is written in the radix with no leading zeros and lower-case digits,
//   and the separator follows every code, the last included.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kRadixOfSetting[] = {2, 8, 10, 16};

// Digits of all four radices: a separator holds none of them, so a code ends exactly
// where its separator begins.
bool IsCodeDigit(char c) { return fuzz::IsAsciiDigit(c) || (c >= 'a' && c <= 'f'); }

// A separator byte from any fuzz byte: never zero and never a code digit.
char SeparatorByte(std::uint8_t b) {
  const char c = static_cast<char>(b);
  return b == 0 || IsCodeDigit(c) ? static_cast<char>(b | 0x80) : c;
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t setting = data[0] & 3;
  const std::size_t separatorSize = std::min<std::size_t>(data[1], size - 2);
  std::string separator;
  for (std::size_t i = 0; i < separatorSize; ++i) separator.push_back(SeparatorByte(data[2 + i]));
  const std::string text = fuzz::TextOf(data + 2 + separatorSize, size - 2 - separatorSize);

  g_codeRadix = setting;
  g_separator = separator;
  const std::string output = CharsToCodes(text);
  const int radix = kRadixOfSetting[setting];
  const std::vector<std::uint32_t> codes = CodesOf(text);

  std::string expected;
  for (std::uint32_t code : codes) expected += DigitsOf(code, radix) + separator;
  FUZZ_CHECK(output == expected);

  // Read the output back: digits, then exactly the separator, until the end. With the
  // empty separator the codes run together and only the comparison above applies.
  if (separator.empty()) return 0;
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
