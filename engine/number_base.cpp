// The rules of the number-base page: its two input checks, the value of the typed
// number and the four texts it is shown in.

#include "engine/decimal_reading.h"
#include "engine/engine.h"

#include <algorithm>

namespace {

// Index of the first byte of `text` outside [low, high], or -1.
int FirstByteOutside(const std::string& text, char low, char high) {
  const auto bad = std::find_if(text.begin(), text.end(),
                                [=](char c) { return c < low || c > high; });
  return bad == text.end() ? -1 : static_cast<int>(bad - text.begin());
}

}  // namespace

int FirstNonDigit(const std::string& input) {
  return FirstByteOutside(input, '0', '9');
}

// Byte by byte, only "2" to "9": a field starting with "0" or "1" is refused even
// where it would name a radix above 1 ("10"), and so is any later "0" or "1" ("21").
int FirstBadRadixByte(const std::string& radixField) {
  return FirstByteOutside(radixField, '2', '9');
}

std::uint32_t InputValue(const std::string& input) {
  // Read as 64 bits, as _atoi64 does, then shown as 4294967295 whenever the upper half
  // is not zero: every number from 2^32 up (it saturates at 2^63 - 1, so no number of
  // digits overflows), and a negative number, were one ever passed in.
  const auto value = static_cast<std::uint64_t>(engine_detail::ReadInt64LikeAtoi(input));
  return (value >> 32) != 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

int CustomRadix(const std::string& radixField) {
  return radixField.empty() ? 1 : engine_detail::ReadIntLikeAtoi(radixField);
}

BaseTexts BaseOutputs(std::uint32_t value, int customRadix) {
  return {RadixText(value, 2), RadixText(value, 8), RadixText(value, 16),
          RadixText(value, customRadix)};
}
