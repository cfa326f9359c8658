// UTF-8 text to its codes in hexadecimal or binary, 16 or 32 bytes at a time: the blocks
// are checked for valid UTF-8 first (ValidUtf8Blocks*), then written by the character-
// code page's SIMD writer, which places the separators where the characters end.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/simd.h"
#include "engine/code_tables.h"
#include "engine/fast_codes.h"
#include "engine/string_resize.h"

namespace fast_codes {
namespace {

using namespace char_codes;

// The text is taken this much at a time, which bounds what the codes' storage grows by
// before it is cut to their size.
constexpr std::size_t kPiece = std::size_t{1} << 20;

#if defined(TARVIK_HAS_SSE2_PATH)
template <class Pairs>
std::size_t Append(std::string_view text, std::string_view separator, std::string& codes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const SingleByteCodes singles(Pairs::kRadix, separator);
  // The most a byte writes: its digits and a separator.
  const std::size_t perByte = (Pairs::kRadix == 16 ? 2 : 8) + separator.size();
  std::size_t done = 0;
  while (done < text.size()) {
    const std::size_t to = std::min(text.size(), done + kPiece);
    const std::size_t valid = ValidUtf8BlocksWidest(bytes, done, to);
    if (valid == done) break;
    const std::size_t start = codes.size();
    ResizeForOverwrite(codes, start + (valid - done) * perByte + kSlack);
    char* const out = codes.data() + start;
    const Progress progress = WriteUtf8BlocksWidest<Pairs>(singles, bytes, done, valid, text.size(), out);
    codes.resize(start + static_cast<std::size_t>(progress.out - out));
    // Nothing taken: what is left is too short for a block checked with the next one,
    // or there is an error in the first blocks.
    if (progress.i == done) break;
    done = progress.i;
  }
  return done;
}
#endif

}  // namespace

std::size_t AppendUtf8Codes(std::string_view text, int radix, std::string_view separator, std::string& codes) {
#if defined(TARVIK_HAS_SSE2_PATH)
  if (separator.size() > kMaxShortSeparator || !simd::HasSsse3()) return 0;
  if (radix == 16) return Append<HexadecimalPairs>(text, separator, codes);
  if (radix == 2) return Append<BinaryPairs>(text, separator, codes);
#else
  (void)text;
  (void)radix;
  (void)separator;
  (void)codes;
#endif
  return 0;
}

}  // namespace fast_codes
