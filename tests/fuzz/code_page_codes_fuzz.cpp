// Text to codes in the code pages on any bytes: the faster paths (fast_codes.h) beside
// the scalar loop.
//
// Input: byte 0 picks the conversion (bits 0-1: UTF-8 to GB18030 codes, GB18030 to
// GB18030 codes, UTF-8 into the character-code page's gbk form, and the first again),
// the radix (bits 2-3: 16, 2, 10, 8), the separator's length (bits 4-5: 0, 1, 2 or 9
// bytes, the next ones) and how often the text is repeated (bits 6-7: 1, 4, 16 or 64
// times, to run over many blocks); the rest is the text, any bytes.
// Properties, on every path the processor has:
// - the codes, how much of the text they took and where they stopped (place, kind,
//   length, character) are the scalar loop's, whole and in pieces of a size the input
//   picks;
// - the faster paths alone take a character boundary, no further than where the scalar
//   loop stops, with the scalar loop's codes (or text) of what they took.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/simd.h"
#include "engine/codes.h"
#include "engine/fast_codes.h"
#include "tests/engine/codes_paths_support.h"
#include "tests/fuzz/fuzz_support.h"

using codes_paths_support::CodesOf;
using codes_paths_support::CodesResult;
using codes_paths_support::ScalarCodesOf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const int kRadices[] = {16, 2, 10, 8};
  static const std::size_t kSeparatorSizes[] = {0, 1, 2, 9};
  const unsigned conversion = data[0] & 3;
  const Encoding from = conversion == 1 ? Encoding::kGb18030 : Encoding::kUtf8;
  CodeFormat format;
  format.encoding = conversion == 2 ? Encoding::kGbk : Encoding::kGb18030;
  format.radix = kRadices[data[0] >> 2 & 3];
  const std::size_t separatorSize = std::min(kSeparatorSizes[data[0] >> 4 & 3], size - 1);
  format.separator.assign(reinterpret_cast<const char*>(data + 1), separatorSize);
  const std::string piece(reinterpret_cast<const char*>(data + 1 + separatorSize), size - 1 - separatorSize);
  std::string text;
  for (unsigned r = 0; r < 1u << (2 * (data[0] >> 6)); ++r) text += piece;
  const std::size_t pieceSize = 1 + (piece.empty() ? 0 : static_cast<unsigned char>(piece[0]) % 97);

  const CodesResult scalar = ScalarCodesOf(text, from, format, text.size() + 1);
  const CodesResult scalarPieces = ScalarCodesOf(text, from, format, pieceSize);
  for (bool* allowed : {&simd::g_ssse3PathAllowed, &simd::g_avx2PathAllowed, static_cast<bool*>(nullptr)}) {
    if (allowed != nullptr) *allowed = false;
    FUZZ_CHECK(CodesOf(text, from, format, text.size() + 1) == scalar);
    FUZZ_CHECK(CodesOf(text, from, format, pieceSize) == scalarPieces);
    std::string out, scratch;
    std::size_t taken;
    if (conversion == 2) {
      taken = fast_codes::AppendGbkText(text, out);
    } else if (from == Encoding::kGb18030) {
      taken = fast_codes::AppendGb18030Codes(text, format.radix, format.separator, out);
    } else {
      taken = fast_codes::AppendGb18030CodesOfUtf8(text, format.radix, format.separator, out, scratch);
    }
    if (allowed != nullptr) *allowed = true;
    FUZZ_CHECK(taken <= scalar.read);
    if (conversion == 2) {
      std::string gbk;
      FUZZ_CHECK(!TextConverter(Encoding::kUtf8, Encoding::kGbk).Append(text.substr(0, taken), true, gbk).bad);
      FUZZ_CHECK(gbk == out);
    } else {
      const CodesResult prefix = ScalarCodesOf(text.substr(0, taken), from, format, taken + 1);
      FUZZ_CHECK(!prefix.bad && prefix.read == taken && prefix.codes == out);
    }
  }
  return 0;
}
