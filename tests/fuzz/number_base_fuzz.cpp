// The number-base page's rules on any input field and any radix field.
//
// Input: byte 0 gives the radix field's length, the next bytes are the radix field, the
// rest is the number field (zero bytes dropped from both).
// Properties:
// - FirstNonDigit and FirstBadRadixByte find the first byte outside "0"-"9" and
//   "2"-"9" (-1 for none);
// - an all-digit number has the value min(number, 4294967295), whatever its length
//   and however many leading zeros it has (compared as a digit string here, with no
//   arithmetic that could itself overflow);
// - CustomRadix is 1 for the empty field, else the field read as atoi reads it,
//   saturating at the limits of int;
// - each output of BaseOutputs reads back in its radix to the value, with lower-case
//   digits and no leading zero; the custom output is empty outside radix 2 to 36.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::uint32_t kSaturated = 4294967295u;

int ReferenceFirstOutside(const std::string& text, char low, char high) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < low || text[i] > high) return static_cast<int>(i);
  }
  return -1;
}

// An all-digit text's value, saturated at 4294967295: leading zeros are dropped, then
// the digits are compared with those of 4294967295 before any arithmetic.
std::uint32_t ReferenceInputValue(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  digits.remove_prefix(first);
  constexpr std::string_view kLimit = "4294967295";
  if (digits.size() > kLimit.size() || (digits.size() == kLimit.size() && digits > kLimit))
    return kSaturated;
  std::uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return value;
}

bool IsLowerDigit(char c, int radix) {
  const int digit = fuzz::IsAsciiDigit(c) ? c - '0' : (c >= 'a' && c <= 'z') ? c - 'a' + 10 : 99;
  return digit < radix;
}

// `text` is `value` in `radix`, written as RadixText writes it.
void CheckReadsBack(const std::string& text, std::uint32_t value, int radix) {
  FUZZ_CHECK(!text.empty());
  FUZZ_CHECK(text.size() == 1 || text[0] != '0');
  for (char c : text) FUZZ_CHECK(IsLowerDigit(c, radix));
  std::uint32_t read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read, radix);
  FUZZ_CHECK(error == std::errc() && end == text.data() + text.size());
  FUZZ_CHECK(read == value);
}

void CheckOutputs(std::uint32_t value, int customRadix) {
  const BaseTexts outputs = BaseOutputs(value, customRadix);
  CheckReadsBack(outputs.binary, value, 2);
  CheckReadsBack(outputs.octal, value, 8);
  CheckReadsBack(outputs.hexadecimal, value, 16);
  if (customRadix >= 2 && customRadix <= 36) {
    CheckReadsBack(outputs.custom, value, customRadix);
  } else {
    FUZZ_CHECK(outputs.custom.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t radixSize = std::min<std::size_t>(data[0], size - 1);
  const std::string radixField = fuzz::TextOf(data + 1, radixSize);
  const std::string number = fuzz::TextOf(data + 1 + radixSize, size - 1 - radixSize);

  FUZZ_CHECK(FirstNonDigit(number) == ReferenceFirstOutside(number, '0', '9'));
  FUZZ_CHECK(FirstBadRadixByte(radixField) == ReferenceFirstOutside(radixField, '2', '9'));

  const int customRadix = CustomRadix(radixField);
  FUZZ_CHECK(customRadix == (radixField.empty() ? 1 : fuzz::ReferenceAtoi(radixField)));

  // The page asks for the value of all-digit inputs only; any other input must still
  // read without undefined behaviour.
  const std::uint32_t value = InputValue(number);
  if (FirstNonDigit(number) == -1) FUZZ_CHECK(value == ReferenceInputValue(number));
  CheckOutputs(value, customRadix);

  // Every 32-bit value, not only those that short digit strings reach.
  std::uint32_t raw = 0;
  for (std::size_t i = 0; i < 4 && i < number.size(); ++i)
    raw = raw << 8 | static_cast<std::uint8_t>(number[i]);
  CheckOutputs(raw, customRadix);
  return 0;
}
