// The character-code conversion's API and the reconversion after a change, on the code
// writer of code_writer.h (whose SIMD writers are in char_codes_simd.cpp,
// char_codes_ssse3.cpp and char_codes_avx2.cpp).

#include "engine/engine.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/common_ends.h"
#include "engine/code_writer.h"
#include "engine/text_buffer.h"

using namespace char_codes;

namespace {

// Room for the longest radix text: a 32-bit value in binary.
constexpr std::size_t kMaxDigits = 32;

}  // namespace

ResultTooLong::ResultTooLong() : std::length_error("conversion result too long") {}

// The digits go through a stack buffer with room for all 32 bits, so no value overflows it in
// radix 2 or above.
std::string RadixText(std::uint32_t value, int radix) {
  char digits[kMaxDigits];
  return std::string(digits, WriteRadixDigits(digits, digits + kMaxDigits, value, radix));
}

// The mask drops the sign bits of a negative code: -1 becomes 255, or 65535 when `doubleByte` is
// set.
std::string FormatCode(int code, bool doubleByte) {
  const std::uint32_t value = static_cast<std::uint32_t>(code) & (doubleByte ? 0xFFFFu : 0xFFu);
  return RadixText(value, CodeRadix(g_codeRadix));
}

std::size_t CodesSize(std::string_view input) {
  return CodesSize(input, CodeRadix(g_codeRadix), g_separator);
}

std::size_t CodesSize(std::string_view input, int radix, std::string_view separator) {
  return WithCodeWriter(radix, separator,
                        [&](const auto& writer) { return writer.SizeOf(input, 0, input.size()); });
}

std::string CharsToCodes(const std::string& input) {
  return CharsToCodes(input, CodeRadix(g_codeRadix), g_separator);
}

std::string CharsToCodes(std::string_view input, int radix, std::string_view separator) {
  std::string codes;
  CharsToCodes(input, radix, separator, codes);
  return codes;
}

void CharsToCodes(std::string_view input, std::string& codes) {
  CharsToCodes(input, CodeRadix(g_codeRadix), g_separator, codes);
}

// Two passes over the input: SizeOf measures the codes first, and WriteCodes gets that size along
// with the text.
void CharsToCodes(std::string_view input, int radix, std::string_view separator,
                  std::string& codes) {
  WithCodeWriter(radix, separator, [&](const auto& writer) {
    WriteCodes(writer, input, 0, input.size(), writer.SizeOf(input, 0, input.size()), codes);
  });
}

// One pass, without measuring first: the buffer reserves what RoomFor gives, and the end that
// Write returns sets the real size afterwards.
void CharsToCodes(std::string_view input, TextBuffer& codes) {
  WithCodeWriter([&](const auto& writer) {
    char* out = codes.Reserve(writer.RoomFor(input), 0);
    std::size_t i = 0;
    codes.SetSize(static_cast<std::size_t>(writer.Write(input, i, input.size(), out) - out));
  });
}

// The part between the common start and common end is the change: "abcd" to "abXd" has start 2 and
// end 1, giving {2, 1, 1}.
TextChange ChangeBetween(std::string_view oldText, std::string_view newText) {
  const auto [start, end] = base::CommonEndsOf(oldText, newText);
  return {start, oldText.size() - start - end, newText.size() - start - end};
}

// Converts just the stretch around the change. The result tells where in the old codes that
// stretch begins and how many characters it took there. `oldCodesSize` must be the size of
// `oldText`'s codes under the same settings, as sizes are subtracted from it.
CodesChange ReconvertCodes(std::string_view oldText, std::string_view newText,
                           const TextChange& change, std::size_t oldCodesSize,
                           std::string& codes) {
  return WithCodeWriter([&](const auto& writer) {
    const std::size_t from = BoundaryBefore(newText, change.at);
    const auto [oldEnd, newEnd] = PairingLinesUp(oldText, newText, change, from);
    // The codes before `from` are the same in both texts: their size is counted from
    // whichever end of the old text is nearer.
    const std::size_t codesFrom = from <= oldText.size() - from
                                      ? writer.SizeOf(oldText, 0, from)
                                      : oldCodesSize - writer.SizeOf(oldText, from, oldText.size());
    const std::size_t removed = writer.SizeOf(oldText, from, oldEnd);
    const std::size_t size = writer.SizeOf(newText, from, newEnd);
    // `oldCodesSize - removed` is what stays of the old codes. Subtracting it from the limit,
    // instead of adding it to `size`, keeps a huge sum from wrapping past the check. With a limit
    // of 100 and 90 kept, 10 passes and 11 throws, before WriteCodes runs.
    if (size > kMaxResultSize - (oldCodesSize - removed)) throw ResultTooLong();
    WriteCodes(writer, newText, from, newEnd, size, codes);
    return CodesChange{codesFrom, removed};
  });
}
