// UTF-8 text to UTF-8 codes on any bytes: the SIMD path (fast_codes.h) beside the scalar
// loop.
//
// Input: byte 0 picks the radix (bits 0-1: 16, 2, 10, 8), the separator's length
// (bits 2-5, 0 to 15: the next bytes) and how often the text is repeated (bits 6-7:
// 1, 4, 16 or 64 times, to run over many blocks); the rest is the text, any bytes,
// bad UTF-8 included.
// Properties, on every path the processor has:
// - the codes, how much of the text they took and the first bad character (its place,
//   kind and length) are the scalar loop's, whole and in pieces of a size the input
//   picks;
// - the SIMD path alone takes a character boundary, no further than the first bad
//   character, with the scalar loop's codes of what it took.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/simd.h"
#include "engine/codes.h"
#include "engine/fast_codes.h"
#include "tests/engine/codes_paths_support.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using codes_paths_support::CodesResult;

CodesResult CodesOf(const std::string& text, const CodeFormat& format, std::size_t piece) {
  return codes_paths_support::CodesOf(text, Encoding::kUtf8, format, piece);
}

bool Same(const CodesResult& a, const CodesResult& b) {
  return a.codes == b.codes && a.read == b.read && a.bad.has_value() == b.bad.has_value() &&
         (!a.bad || (a.bad->kind == b.bad->kind && a.bad->offset == b.bad->offset && a.bad->length == b.bad->length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const int kRadices[] = {16, 2, 10, 8};
  CodeFormat format;
  format.encoding = Encoding::kUtf8;
  format.radix = kRadices[data[0] & 3];
  const std::size_t separatorSize = std::min<std::size_t>(data[0] >> 2 & 15, size - 1);
  format.separator.assign(reinterpret_cast<const char*>(data + 1), separatorSize);
  const std::string piece(reinterpret_cast<const char*>(data + 1 + separatorSize), size - 1 - separatorSize);
  std::string text;
  for (unsigned r = 0; r < 1u << (2 * (data[0] >> 6)); ++r) text += piece;
  const std::size_t pieceSize = 1 + (piece.empty() ? 0 : static_cast<unsigned char>(piece[0]) % 97);

  codes_paths::g_fastPathsAllowed = false;
  const CodesResult scalar = CodesOf(text, format, text.size() + 1);
  const CodesResult scalarPieces = CodesOf(text, format, pieceSize);
  codes_paths::g_fastPathsAllowed = true;
  for (bool* allowed : {&simd::g_ssse3PathAllowed, &simd::g_avx2PathAllowed, static_cast<bool*>(nullptr)}) {
    if (allowed != nullptr) *allowed = false;
    FUZZ_CHECK(Same(CodesOf(text, format, text.size() + 1), scalar));
    FUZZ_CHECK(Same(CodesOf(text, format, pieceSize), scalarPieces));
    std::string codes;
    const std::size_t taken = fast_codes::AppendUtf8Codes(text, format.radix, format.separator, codes);
    if (allowed != nullptr) *allowed = true;
    FUZZ_CHECK(taken <= scalar.read);
    codes_paths::g_fastPathsAllowed = false;
    const CodesResult prefix = CodesOf(text.substr(0, taken), format, taken + 1);
    codes_paths::g_fastPathsAllowed = true;
    FUZZ_CHECK(!prefix.bad && prefix.read == taken && prefix.codes == codes);
  }
  return 0;
}
