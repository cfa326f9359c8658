// Helpers of the tests that hold the faster paths of text to codes (engine/fast_codes.h)
// to the scalar loop: a text's codes given in pieces, as the command line gives a file,
// with the fast paths or without.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/codes.h"

namespace codes_paths_support {

// The same numbers on every build.
class Random {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 31;
};

// What a conversion gave: the codes, how much of the text they took, and where it
// stopped.
struct CodesResult {
  std::string codes;
  std::size_t read = 0;
  std::optional<BadText> bad;

  bool operator==(const CodesResult& other) const {
    return codes == other.codes && read == other.read && bad.has_value() == other.bad.has_value() &&
           (!bad || (bad->kind == other.bad->kind && bad->offset == other.bad->offset &&
                     bad->length == other.bad->length && bad->ch == other.bad->ch));
  }
  friend std::ostream& operator<<(std::ostream& os, const CodesResult& r) {
    os << r.codes.size() << " bytes of codes for " << r.read << " bytes";
    if (r.bad) os << ", stopped at " << r.bad->offset << " (kind " << int{r.bad->kind} << ")";
    return os;
  }
};

// The codes of `text` in `from`, given in pieces of `piece` bytes (each but the last
// with `last` false), what a piece leaves being given again with the next.
inline CodesResult CodesOf(const std::string& text, Encoding from, const CodeFormat& format, std::size_t piece) {
  CodesResult result;
  TextToCodes convert(from, format);
  std::string pending;
  for (std::size_t at = 0; at < text.size() || at == 0;) {
    const std::size_t n = std::min(piece, text.size() - at);
    pending.append(text, at, n);
    at += n;
    const CodesProgress progress = convert.Append(pending, at == text.size(), result.codes);
    result.read += progress.read;
    if (progress.bad) {
      result.bad = progress.bad;
      break;
    }
    pending.erase(0, progress.read);
    if (at == text.size()) break;
  }
  return result;
}

// The same through the scalar loop alone.
inline CodesResult ScalarCodesOf(const std::string& text, Encoding from, const CodeFormat& format,
                                 std::size_t piece) {
  codes_paths::g_fastPathsAllowed = false;
  CodesResult result = CodesOf(text, from, format, piece);
  codes_paths::g_fastPathsAllowed = true;
  return result;
}

inline CodeFormat PlainFormat(Encoding encoding, int radix, std::string separator) {
  CodeFormat format;
  format.encoding = encoding;
  format.radix = radix;
  format.separator = std::move(separator);
  return format;
}

}  // namespace codes_paths_support
