// CharsToCodes kept up by reconverting only around each edit, on any sequence of edits.
//
// Input: byte 0 picks the radix setting (bits 0-1) and the separator ("," "" "; " or
// "0a", by bits 2-3); then edits, each three bytes (where, as a fraction of the text's
// length in 1/256; how many bytes to remove; how many to insert, n) and n bytes to
// insert (zero bytes dropped). The first edit inserts into the empty text.
// Property: after every edit, the old codes with the reconverted range put in are
// exactly the codes of the whole new text: whether the edit splits or joins a
// double-byte character, or shifts the pairing of lead and trail bytes after it; and each
// older path alone (the table code, SSE2, SSSE3) reconverts the same range to the same
// codes.

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "base/simd.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const kSeparators[] = {",", "", "; ", "0a"};
  g_codeRadix = data[0] & 3;
  g_separator = kSeparators[(data[0] >> 2) & 3];

  std::string text;
  std::string codes;
  std::string piece;
  std::size_t i = 1;
  while (i + 3 <= size) {
    const std::size_t at = text.size() * data[i] / 256;
    const std::size_t removed = std::min<std::size_t>(data[i + 1] % 8, text.size() - at);
    const std::size_t count = std::min<std::size_t>(data[i + 2] % 32, size - i - 3);
    const std::string inserted = fuzz::TextOf(data + i + 3, count);
    i += 3 + count;

    std::string newText = text;
    newText.replace(at, removed, inserted);
    const CodesChange replaced =
        ReconvertCodes(text, newText, ChangeBetween(text, newText), codes.size(), piece);
    // Each older path alone reconverts the same range to the same codes: the table code,
    // SSE2, SSSE3.
    for (bool* allowed : {&simd::g_sse2PathsAllowed, &simd::g_ssse3PathAllowed, &simd::g_avx2PathAllowed}) {
      *allowed = false;
      std::string olderPiece;
      const CodesChange olderReplaced =
          ReconvertCodes(text, newText, ChangeBetween(text, newText), codes.size(), olderPiece);
      *allowed = true;
      FUZZ_CHECK(olderReplaced.from == replaced.from && olderReplaced.removed == replaced.removed &&
                 olderPiece == piece);
    }
    FUZZ_CHECK(replaced.from <= codes.size() && replaced.removed <= codes.size() - replaced.from);
    codes.replace(replaced.from, replaced.removed, piece);
    text = std::move(newText);
    FUZZ_CHECK(codes == CharsToCodes(text));
  }
  return 0;
}
