// The three case conversions on any text (zero bytes dropped).
// Properties:
// - the result has the text's length, and byte i of the result is what the conversion
//   makes of byte i alone: only "A" to "Z" and "a" to "z" change, a byte of 0x80 or
//   above never does, and the byte after such a lead byte is converted like any other;
// - the conversions agree with each other: Lower(Upper(x)) == Lower(x),
//   Upper(Lower(x)) == Upper(x), Swap(Swap(x)) == x, Lower(Swap(x)) == Lower(x),
//   Upper(Swap(x)) == Upper(x), and each of Lower and Upper is idempotent;
// - the page's form into a kept result and the form in place give the same bytes, and
//   so do the older paths alone: the table code, SSE2 without AVX2.

#include <array>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "base/simd.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool IsUpper(std::uint8_t b) { return b >= 'A' && b <= 'Z'; }
bool IsLower(std::uint8_t b) { return b >= 'a' && b <= 'z'; }

std::uint8_t ReferenceLower(std::uint8_t b) { return IsUpper(b) ? b + ('a' - 'A') : b; }
std::uint8_t ReferenceUpper(std::uint8_t b) { return IsLower(b) ? b - ('a' - 'A') : b; }
std::uint8_t ReferenceSwap(std::uint8_t b) {
  return IsUpper(b) ? ReferenceLower(b) : IsLower(b) ? ReferenceUpper(b) : b;
}

using Conversion = std::string (*)(std::string);
using ByteReference = std::uint8_t (*)(std::uint8_t);

// What the engine makes of each byte value given alone, for the check that a byte in a
// longer text is converted as it would be by itself.
struct AloneTable {
  std::array<std::uint8_t, 256> byte{};
  explicit AloneTable(Conversion convert) {
    for (int b = 1; b < 256; ++b) {
      const std::string one = convert(std::string(1, static_cast<char>(b)));
      FUZZ_CHECK(one.size() == 1);
      byte[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(one[0]);
    }
  }
};

void CheckByteByByte(const std::string& text, const std::string& result, ByteReference reference,
                     const AloneTable& alone) {
  FUZZ_CHECK(result.size() == text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto in = static_cast<std::uint8_t>(text[i]);
    const auto out = static_cast<std::uint8_t>(result[i]);
    FUZZ_CHECK(out == reference(in));
    FUZZ_CHECK(out == alone.byte[in]);
    FUZZ_CHECK(in < 0x80 || out == in);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const AloneTable lowerAlone(LowerLetters);
  static const AloneTable upperAlone(UpperLetters);
  static const AloneTable swapAlone(SwapLetters);

  const std::string text = fuzz::TextOf(data, size);
  const std::string lower = LowerLetters(text);
  const std::string upper = UpperLetters(text);
  const std::string swapped = SwapLetters(text);

  CheckByteByByte(text, lower, ReferenceLower, lowerAlone);
  CheckByteByByte(text, upper, ReferenceUpper, upperAlone);
  CheckByteByByte(text, swapped, ReferenceSwap, swapAlone);

  static std::string kept;
  const std::string* byMode[] = {&lower, &upper, &swapped};
  for (std::uint8_t mode = 0; mode < 3; ++mode) {
    ChangeLetterCase(text, mode, kept);
    FUZZ_CHECK(kept == *byMode[mode]);
    std::string inPlace = text;
    ChangeLetterCase(mode, inPlace.data(), inPlace.size());
    FUZZ_CHECK(inPlace == *byMode[mode]);
    // The older paths alone: the table code, SSE2.
    for (bool* allowed : {&simd::g_sse2PathsAllowed, &simd::g_avx2PathAllowed}) {
      *allowed = false;
      std::string older = text;
      ChangeLetterCase(mode, older.data(), older.size());
      *allowed = true;
      FUZZ_CHECK(older == *byMode[mode]);
    }
  }

  FUZZ_CHECK(LowerLetters(upper) == lower);
  FUZZ_CHECK(UpperLetters(lower) == upper);
  FUZZ_CHECK(LowerLetters(lower) == lower);
  FUZZ_CHECK(UpperLetters(upper) == upper);
  FUZZ_CHECK(SwapLetters(swapped) == text);
  FUZZ_CHECK(LowerLetters(swapped) == lower);
  FUZZ_CHECK(UpperLetters(swapped) == upper);
  return 0;
}
