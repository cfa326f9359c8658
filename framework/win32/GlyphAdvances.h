// The advances of the program's characters (GBK codes) in one GDI font, for the
// multi-line text boxes: what the wrap adds up, what the painting places each
// character by, and what a click is measured against, so that the three agree.
//
// Each advance is measured once per font and kept: the single-byte characters when
// the font is first used, the double-byte ones a lead byte's row (190 codes) at a
// time, in one GetTextExtentExPointW call, the first time a code of the row shows up.
// Fonts are told apart by their description (LOGFONTW), not by handle: the boxes of
// every page share one set, and a font made again with the same description finds it.
#pragma once

#include "framework/win32/Win32.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

// The UTF-16 unit that shows the GBK character `code` (a byte below 0x80, 0x80 or
// 0xFF alone, or lead << 8 | trail): what code page 936 makes of it, "?" where it
// makes nothing of it; so a lead byte alone (0x81-0xFE), a broken character, is "?",
// which the box shows marked. Font-independent, computed a row at a time and kept.
wchar_t ShownUnit(unsigned code);
// The UTF-16 units of a character: one, or a surrogate pair.
std::wstring UnitsOf(char32_t ch);

class GlyphAdvances {
 public:
  // The advances of `font` (the system font when null).
  static GlyphAdvances& For(HFONT font);

  GlyphAdvances(const GlyphAdvances&) = delete;
  GlyphAdvances& operator=(const GlyphAdvances&) = delete;
  ~GlyphAdvances();

  // The font the advances were measured in (made from the description, owned here).
  HFONT Font() const { return m_font; }
  int LineHeight() const { return m_lineHeight; }
  int Ascent() const { return m_ascent; }
  // Windows' tab stops: every 32 dialog units, eight average characters.
  int TabStop() const { return m_tabStop; }

  // The advance of a single-byte character (below 0x80, 0x80, 0xFF), in pixels; of
  // a lead byte alone, a broken character, the cell of its marked "?".
  int Single(unsigned char byte) const { return m_single[byte]; }
  // The advance of the double-byte character lead << 8 | trail, in pixels.
  int Double(unsigned code) {
    const int advance = m_double[code];
    return advance >= 0 ? advance : MeasureRow(code >> 8, code);
  }
  // The advance of the Unicode character `ch` (a four-byte character, one GBK lacks),
  // measured when asked: the box keeps it.
  int Unicode(char32_t ch) const;

 private:
  explicit GlyphAdvances(const LOGFONTW& description);
  int MeasureRow(unsigned lead, unsigned code);

  HFONT m_font = nullptr;
  int m_lineHeight = 1;
  int m_ascent = 0;
  int m_tabStop = 8;
  std::array<int, 256> m_single{};
  std::vector<int> m_double;  // by code, -1 not yet measured
};

}  // namespace win32
