// Letter case in any encoding: only the ASCII letters that are characters of their own.

#include <algorithm>

#include "engine/encoding.h"
#include "engine/encoding_chars.h"
#include "engine/engine.h"

namespace {

char32_t Changed(std::uint8_t caseMode, char32_t c) {
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  if (caseMode == 0) return upper ? c + 0x20 : c;
  if (caseMode == 1) return lower ? c - 0x20 : c;
  return upper ? c + 0x20 : lower ? c - 0x20 : c;
}

// Code units of `Width` bytes (utf-16: 2, unicode: 4): a unit below 0x80 is an ASCII
// character; its low byte is the last in big-endian order, the first in little-endian.
// A part of a unit at the end waits for the next block, or stays as it is at the end.
template <std::size_t Width, bool BigEndian>
std::size_t ChangeUnits(std::uint8_t caseMode, unsigned char* p, std::size_t size, bool last) {
  const std::size_t whole = size - size % Width;
  for (std::size_t i = 0; i < whole; i += Width) {
    unsigned char* unit = p + i;
    unsigned char& low = unit[BigEndian ? Width - 1 : 0];
    bool ascii = low < 0x80;
    for (std::size_t k = BigEndian ? 0 : 1; k < (BigEndian ? Width - 1 : Width); ++k) ascii = ascii && unit[k] == 0;
    if (ascii) low = static_cast<unsigned char>(Changed(caseMode, low));
  }
  return last ? size : whole;
}

}  // namespace

std::size_t ChangeLetterCaseIn(Encoding encoding, std::uint8_t caseMode, char* text, std::size_t size, bool last) {
  auto* p = reinterpret_cast<unsigned char*>(text);
  switch (encoding) {
    case Encoding::kUtf8:
      // Every byte of a utf-8 sequence of several is 0x80 or above: the byte rule of the
      // pages is already the character rule.
      ChangeLetterCase(caseMode, text, size);
      return size;
    case Encoding::kUtf16Le: return ChangeUnits<2, false>(caseMode, p, size, last);
    case Encoding::kUtf16Be: return ChangeUnits<2, true>(caseMode, p, size, last);
    case Encoding::kUnicode: return ChangeUnits<4, true>(caseMode, p, size, last);
    case Encoding::kGbk: {
      std::size_t i = 0;
      while (i < size) {
        if (p[i] < 0x80) {
          p[i] = static_cast<unsigned char>(Changed(caseMode, p[i]));
          ++i;
        } else if (i + 1 < size || last) {
          i += 2;
        } else {
          break;
        }
      }
      return std::min(i, size);
    }
    case Encoding::kGb18030:
    case Encoding::kBig5: break;
  }
  std::size_t i = 0;
  while (i < size) {
    if (p[i] < 0x80) {
      p[i] = static_cast<unsigned char>(Changed(caseMode, p[i]));
      ++i;
      continue;
    }
    const CharRead r = ReadChar(encoding, p + i, size - i);
    if (r.status == ReadStatus::kIncomplete) {
      // The rest of the text begins a character: nothing in it is a letter of its own.
      if (last) i = size;
      break;
    }
    i += r.length;
  }
  return i;
}
