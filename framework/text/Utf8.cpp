#include "framework/text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace utf8 {
namespace {

unsigned char ByteAt(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// The well-formed sequences (the Unicode standard's table of them): the lead byte
// decides the length and the range its second byte must lie in, which keeps out
// overlong forms, surrogates and values above U+10FFFF; the later bytes are any
// continuation bytes.
struct LeadRule {
  unsigned char length;  // 0: not a lead byte
  unsigned char low;
  unsigned char high;
};

constexpr LeadRule RuleOf(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b < 0xC2) return {0, 0, 0};  // a continuation byte, or an overlong lead
  if (b < 0xE0) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b < 0xF0) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b < 0xF4) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

bool EightAsciiAt(std::string_view text, std::size_t pos) {
  if (pos + 8 > text.size()) return false;
  std::uint64_t word;
  std::memcpy(&word, text.data() + pos, 8);
  return (word & 0x8080808080808080ull) == 0;
}

// Walks the characters from the boundary `pos` while `more(pos, chars)` holds.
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

constexpr char16_t kReplacementUnit = u'\uFFFD';

}  // namespace

std::size_t CharLength(std::string_view text, std::size_t pos) {
  const LeadRule rule = RuleOf(ByteAt(text, pos));
  if (rule.length <= 1) return 1;
  if (pos + rule.length > text.size()) return 1;
  if (!InRange(ByteAt(text, pos + 1), rule.low, rule.high)) return 1;
  for (std::size_t i = 2; i < rule.length; ++i)
    if (!IsContinuationByte(ByteAt(text, pos + i))) return 1;
  return rule.length;
}

std::size_t CharEnd(std::string_view text, std::size_t pos) {
  return pos >= text.size() ? text.size() : pos + CharLength(text, pos);
}

bool IsBrokenChar(std::string_view text, std::size_t pos) {
  return ByteAt(text, pos) >= 0x80 && CharLength(text, pos) == 1;
}

char32_t CodePointAt(std::string_view text, std::size_t pos) {
  const unsigned char b = ByteAt(text, pos);
  const std::size_t length = CharLength(text, pos);
  if (length == 1) return b < 0x80 ? b : 0xFFFD;
  char32_t c = b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) c = c << 6 | (ByteAt(text, pos + i) & 0x3F);
  return c;
}

std::size_t CharStartBefore(std::string_view text, std::size_t pos, std::size_t from) {
  pos = std::min(pos, text.size());
  if (pos <= from) return from;
  // The character that holds the byte before `pos` starts at the last byte that is no
  // continuation byte, at most three bytes further back, when its sequence reaches
  // that byte; otherwise that byte is a broken character of its own.
  for (std::size_t back = 1; back <= 4 && back <= pos - from; ++back) {
    const std::size_t start = pos - back;
    if (IsContinuationByte(ByteAt(text, start))) continue;
    return start + CharLength(text, start) >= pos ? start : pos - 1;
  }
  return pos - 1;
}

std::size_t SnapToBoundary(std::string_view text, std::size_t offset, std::size_t from) {
  if (offset >= text.size()) return text.size();
  if (offset <= from) return from;
  const std::size_t before = CharStartBefore(text, offset, from);
  return std::max(offset, CharEnd(text, before));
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

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char b = ByteAt(text, pos);
    if (b < 0x80) {
      units.push_back(b);
      ++pos;
      continue;
    }
    const std::size_t length = CharLength(text, pos);
    const char32_t c = CodePointAt(text, pos);
    if (length == 1) {
      units.push_back(kReplacementUnit);
    } else if (c < 0x10000) {
      units.push_back(static_cast<char16_t>(c));
    } else {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    pos += length;
  }
  return units;
}

void AppendCodePoint(char32_t c, std::string& out) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string FromUtf16(std::u16string_view units) {
  std::string text;
  text.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u == 0) break;
    if (u < 0x80) {
      text.push_back(static_cast<char>(u));
      continue;
    }
    char32_t c = u;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    AppendCodePoint(c, text);
  }
  return text;
}

}  // namespace utf8
