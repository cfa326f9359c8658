// CharsToCodes kept up by reconverting only around each edit, on any sequence of edits.
//
// Input: byte 0 picks the radix setting (bits 0-1), the separator ("," "" "; " or "0a",
// by bits 2-3) and how often the first edit's bytes are repeated (bits 4-7: 2^n times,
// up to 2^10, so that the text runs over many of a CodesIndex's blocks); then edits,
// each three bytes (where, as a fraction of the text's length in 1/256; how many bytes
// to remove; how many to insert, n) and n bytes to insert (zero bytes dropped). The
// first edit inserts into the empty text.
// Property: after every edit, the old codes with the reconverted range put in are
// exactly the codes of the whole new text: whether the edit splits or joins a
// double-byte character, or shifts the pairing of lead and trail bytes after it; each
// older path alone (the table code, SSE2, SSSE3) reconverts the same range to the same
// codes; and a CodesIndex kept up with the edits, from the new text or from the old one
// and the inserted bytes, reconverts it as well, places the codes of the edit's start
// where the codes before it end, and finds the edit's start from them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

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
  CodesIndex index;
  index.Convert(text, codes);
  CodesIndex inPieces;  // kept up from the old text and the inserted bytes
  inPieces.Convert(text, codes);
  std::size_t i = 1;
  unsigned repeats = 1u << std::min(data[0] >> 4, 10);  // for the first edit
  while (i + 3 <= size) {
    const std::size_t at = text.size() * data[i] / 256;
    const std::size_t removed = std::min<std::size_t>(data[i + 1] % 8, text.size() - at);
    const std::size_t count = std::min<std::size_t>(data[i + 2] % 32, size - i - 3);
    std::string inserted;
    for (const std::string bytes = fuzz::TextOf(data + i + 3, count); repeats > 0; --repeats) inserted += bytes;
    repeats = 1;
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
    std::string indexedPiece;
    const CodesChange indexed = index.Reconvert(text, newText, ChangeBetween(text, newText), indexedPiece);
    FUZZ_CHECK(indexed.from == replaced.from && indexed.removed == replaced.removed && indexedPiece == piece);
    // The same change, given as the old text and the bytes it puts in.
    const TextChange change = ChangeBetween(text, newText);
    const CodesChange fromPieces = inPieces.Reconvert(
        text, change, std::string_view(newText).substr(change.at, change.inserted), indexedPiece);
    FUZZ_CHECK(fromPieces.from == replaced.from && fromPieces.removed == replaced.removed && indexedPiece == piece);
    FUZZ_CHECK(replaced.from <= codes.size() && replaced.removed <= codes.size() - replaced.from);
    codes.replace(replaced.from, replaced.removed, piece);
    text = std::move(newText);
    FUZZ_CHECK(codes == CharsToCodes(text));
    FUZZ_CHECK(index.CodesSize() == codes.size() && index.TextSize() == text.size());
    // The last character boundary at or before the edit's start, walked to from the
    // text's start.
    std::size_t boundary = 0;
    while (boundary < text.size()) {
      const std::size_t next = boundary + (static_cast<unsigned char>(text[boundary]) >= 0x80 ? 2 : 1);
      if (next > at || next > text.size()) break;
      boundary = next;
    }
    FUZZ_CHECK(index.CodesAt(text, boundary) == CodesSize(text.substr(0, boundary)));
    FUZZ_CHECK(boundary == text.size() || inPieces.TextAt(text, index.CodesAt(text, boundary)) == boundary);
  }
  return 0;
}
