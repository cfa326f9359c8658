#include "framework/text/Gbk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/simd.h"
#include "engine/program_text.h"

namespace gbk {
namespace {

unsigned char ByteAt(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

// Whether the eight bytes at `pos` are all ASCII: then each is a character of its own,
// and the walks below step over them at once (most texts are mostly ASCII).
bool EightAsciiAt(std::string_view text, std::size_t pos) {
  if (pos + 8 > text.size()) return false;
  std::uint64_t word;
  std::memcpy(&word, text.data() + pos, 8);
  return (word & 0x8080808080808080ull) == 0;
}

// Walks the characters from the boundary `pos` while `more(pos, chars)` holds, and
// returns where it stopped; `chars` counts the characters passed.
template <class More>
std::size_t Walk(std::string_view text, std::size_t pos, std::size_t& chars, More more) {
  while (pos < text.size() && more(pos, chars)) {
    if (EightAsciiAt(text, pos) && more(pos + 7, chars + 7)) {
      pos += 8;
      chars += 8;
      continue;
    }
    pos += CharLength(text, pos);
    ++chars;
  }
  return pos;
}

// The first lead byte without its trail from the boundary `pos` on, or npos. It runs on runs
// rather than characters: ASCII eight bytes at a time, and a run of bytes 0x81-0xFE,
// each of which is a lead byte and a trail byte alike, pairs up whole but for its last
// byte when its length is odd; that one takes the byte after the run as its trail, or
// is broken. 0x80 and 0xFF outside a pair are characters of their own.
std::size_t FindUnpairedLeadFrom(std::string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  while (pos < n) {
    if (EightAsciiAt(text, pos)) {
      pos += 8;
      continue;
    }
    if (!IsLeadByte(ByteAt(text, pos))) {
      ++pos;
      continue;
    }
    const std::size_t run = pos;
    while (pos < n && IsLeadByte(ByteAt(text, pos))) ++pos;
    if ((pos - run) % 2 == 0) continue;
    if (pos == n || !IsTrailByte(ByteAt(text, pos))) return pos - 1;
    ++pos;
  }
  return std::string_view::npos;
}

#if defined(TARVIK_HAS_SSE2_PATH)
// Of 16 bytes, those that are lead bytes (0x81-0xFE, as signed bytes -127 to -2) and
// those that cannot be a trail byte (below 0x40, 0x7F and 0xFF), one bit each.
TARVIK_SSE2 unsigned LeadBytesOf(__m128i bytes) {
  const __m128i lead = _mm_and_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(-1)),
                                     _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-128)));
  return static_cast<unsigned>(_mm_movemask_epi8(lead));
}

TARVIK_SSE2 unsigned NonTrailBytesOf(__m128i bytes) {
  const __m128i low = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-1)),
                                    _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x40)));
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)),
                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(-1)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, ends)));
}

// The same answer 32 bytes at a time, without a branch for each run. The byte wanted
// is a lead byte at a boundary followed by a byte that cannot be its trail (or by the
// end); there is no four-byte character before it, so the boundaries up to it are
// those of pairs. Such a follower is no lead byte, so the lead byte ends a run of lead
// bytes; the run starts at a boundary (after a byte that ends a character, or at the
// start), its bytes pair up from there, and its last byte starts a character when the
// run's length is odd. So the question is whether a run of odd length is followed by
// a byte that cannot be a trail byte.
//
// The runs' ends come from adding: a run's lowest bit added to the mask of lead bytes
// carries through the run to the bit after it. Runs that start at an even bit and end
// before an odd one are odd, and so are those that start at an odd bit and end before
// an even one; adding the starts of each kind apart tells them. A run that goes on from
// the block before counts as starting at bit 0, with the kind its length so far gives
// it; the carry out of the top of the odd kind is a run that goes on into the next
// block with an odd length. The lead byte wanted is the byte before the follower.
TARVIK_SSE2 std::size_t FindUnpairedLeadSse2(std::string_view text, std::size_t pos) {
  constexpr std::uint32_t kEvenBits = 0x55555555u;
  const char* data = text.data();
  const std::size_t n = text.size();
  std::uint32_t oddBefore = 0;  // 1 when a run of odd length ends just before `pos`
  for (; pos + 32 <= n; pos += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 16));
    const std::uint32_t lead = LeadBytesOf(low) | LeadBytesOf(high) << 16;
    if ((lead | oddBefore) == 0) continue;  // ASCII, say
    const std::uint32_t nonTrail = NonTrailBytesOf(low) | NonTrailBytesOf(high) << 16;
    const std::uint32_t starts = lead & ~(lead << 1);
    const std::uint32_t evenKind = kEvenBits ^ oddBefore;
    const std::uint32_t evenEnds = (lead + (starts & evenKind)) & ~lead;
    std::uint32_t oddEnds;
    const bool oddGoesOn = __builtin_add_overflow(lead, starts & ~evenKind, &oddEnds);
    oddEnds &= ~lead;
    // An odd run that ended with the block before is followed by this block's first byte.
    const std::uint32_t afterOdd = (evenEnds & ~kEvenBits) | (oddEnds & kEvenBits) | (oddBefore & ~lead);
    const std::uint32_t broken = afterOdd & nonTrail;
    if (broken != 0) return pos + static_cast<std::size_t>(__builtin_ctz(broken)) - 1;
    oddBefore = oddGoesOn ? 1 : 0;
  }
  // A run of odd length before `pos` ends in a lead byte that starts a character.
  return FindUnpairedLeadFrom(text, oddBefore != 0 ? pos - 1 : pos);
}
#endif

}  // namespace

std::size_t CharLength(std::string_view text, std::size_t pos) {
  if (!IsLeadByte(ByteAt(text, pos)) || pos + 1 >= text.size()) return 1;
  const unsigned char next = ByteAt(text, pos + 1);
  if (IsTrailByte(next)) return 2;
  return IsDigitByte(next) && IsFourByteCharAt(text, pos) ? 4 : 1;
}

std::size_t CharEnd(std::string_view text, std::size_t pos) {
  return pos >= text.size() ? text.size() : pos + CharLength(text, pos);
}

bool IsBrokenChar(std::string_view text, std::size_t pos) {
  return pos < text.size() && IsLeadByte(ByteAt(text, pos)) && CharLength(text, pos) == 1;
}

bool IsFourByteChar(std::string_view text, std::size_t pos) { return pos < text.size() && IsFourByteCharAt(text, pos); }

std::size_t CharStartBefore(std::string_view text, std::size_t pos, std::size_t from) {
  if (pos > text.size()) pos = text.size();
  if (pos == 0) return 0;
  return CharStartBeforeAt([text](std::size_t i) { return ByteAt(text, i); }, pos, text.size(), from);
}

std::size_t SnapToBoundary(std::string_view text, std::size_t offset, std::size_t from) {
  if (offset >= text.size()) return text.size();
  if (offset == 0) return 0;
  const std::size_t before = CharStartBefore(text, offset, from);
  const std::size_t end = before + CharLength(text, before);
  return end;
}

std::size_t JoinableStartBefore(std::string_view text, std::size_t pos) {
  pos = std::min(pos, text.size());
  // The beginnings that go on past `pos`: a lead byte; a lead byte and a digit; a lead
  // byte, a digit and a lead byte.
  const auto at = [&](std::size_t back) { return ByteAt(text, pos - back); };
  if (pos >= 3 && IsLeadByte(at(3)) && IsDigitByte(at(2)) && IsLeadByte(at(1))) return pos - 3;
  if (pos >= 2 && IsLeadByte(at(2)) && IsDigitByte(at(1))) return pos - 2;
  if (pos >= 1 && IsLeadByte(at(1))) return pos - 1;
  return pos;
}

std::size_t CharCount(std::string_view text) {
  std::size_t chars = 0;
  Walk(text, 0, chars, [](std::size_t, std::size_t) { return true; });
  return chars;
}

std::size_t ByteOffsetOfChar(std::string_view text, std::size_t charIndex) {
  std::size_t chars = 0;
  return Walk(text, 0, chars, [charIndex](std::size_t, std::size_t c) { return c < charIndex; });
}

std::size_t CharIndexOfByte(std::string_view text, std::size_t byteOffset) {
  std::size_t chars = 0;
  Walk(text, 0, chars, [byteOffset](std::size_t p, std::size_t) { return p < byteOffset; });
  return chars;
}

std::size_t CharsWithinBytes(std::string_view text, std::size_t byteCount) {
  std::size_t chars = 0;
  const std::size_t end = Walk(text, 0, chars, [byteCount](std::size_t p, std::size_t) { return p < byteCount; });
  // The walk stops at the first boundary at or past the count: a double-byte character
  // that straddles it is not whole.
  return end > byteCount ? chars - 1 : chars;
}

std::string_view UpToZero(std::string_view text) {
  const std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

std::size_t FindUnpairedLead(std::string_view text, std::size_t from) {
#if defined(TARVIK_HAS_SSE2_PATH)
  if (simd::HasSse2()) return FindUnpairedLeadSse2(text, from);
#endif
  return FindUnpairedLeadFrom(text, from);
}

}  // namespace gbk
