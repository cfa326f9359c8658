#include "framework/text/Gbk.h"

#include <cstdint>
#include <cstring>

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

}  // namespace

std::size_t CharLength(std::string_view text, std::size_t pos) {
  return IsLeadByte(ByteAt(text, pos)) && pos + 1 < text.size() && IsTrailByte(ByteAt(text, pos + 1)) ? 2 : 1;
}

std::size_t CharEnd(std::string_view text, std::size_t pos) {
  return pos >= text.size() ? text.size() : pos + CharLength(text, pos);
}

bool IsBrokenChar(std::string_view text, std::size_t pos) {
  return pos < text.size() && IsLeadByte(ByteAt(text, pos)) && CharLength(text, pos) == 1;
}

std::size_t CharStartBefore(std::string_view text, std::size_t pos, std::size_t from) {
  if (pos > text.size()) pos = text.size();
  if (pos == 0) return 0;
  // A byte that is no lead byte ends a character: it is one of its own, or the trail
  // byte of a pair. So the walk can start after the last such byte before the
  // character wanted, which is rarely far back.
  std::size_t start = from;
  for (std::size_t i = pos - 1; i > from; --i) {
    if (!IsLeadByte(ByteAt(text, i - 1))) {
      start = i;
      break;
    }
  }
  std::size_t previous = start;
  for (std::size_t p = start; p < pos; p += CharLength(text, p)) previous = p;
  return previous;
}

std::size_t SnapToBoundary(std::string_view text, std::size_t offset, std::size_t from) {
  if (offset >= text.size()) return text.size();
  if (offset == 0) return 0;
  const std::size_t before = CharStartBefore(text, offset, from);
  const std::size_t end = before + CharLength(text, before);
  return end;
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

bool HasBrokenChars(std::string_view text) {
  // Every text the program shows goes through this once, so it runs on runs rather
  // than characters: ASCII eight bytes at a time, and a run of bytes 0x81-0xFE, each
  // of which is a lead byte and a trail byte alike, pairs up whole but for its last
  // byte when its length is odd; that one takes the byte after the run as its trail,
  // or is broken. 0x80 and 0xFF outside a pair are characters of their own.
  const std::size_t n = text.size();
  std::size_t pos = 0;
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
    if (pos == n || !IsTrailByte(ByteAt(text, pos))) return true;
    ++pos;
  }
  return false;
}

std::string WithBrokenCharsMarked(std::string_view text) {
  text = UpToZero(text);
  std::string marked(text);
  if (!HasBrokenChars(text)) return marked;
  for (std::size_t p = 0; p < marked.size(); p += CharLength(marked, p)) {
    if (IsBrokenChar(marked, p)) marked[p] = '?';
  }
  return marked;
}

}  // namespace gbk
