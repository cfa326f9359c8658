#include "framework/win32/GlyphAdvances.h"

#include <algorithm>
#include <cwchar>

namespace win32 {

namespace {

constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFE;
constexpr unsigned kRowLength = kLastTrail - kFirstTrail;  // 0x40..0xFE without 0x7F

bool IsTrail(unsigned byte) { return byte >= kFirstTrail && byte <= kLastTrail && byte != 0x7F; }

// What code page 936 makes of `bytes` as one UTF-16 unit, or "?" where it makes no
// single unit of them.
wchar_t UnitOf(const char* bytes, int size) {
  wchar_t units[2] = {};
  const int made = ::MultiByteToWideChar(kTextCodePage, MB_ERR_INVALID_CHARS, bytes, size, units, 2);
  return made == 1 ? units[0] : L'?';
}

// Row 0 holds the single bytes, rows 0x81..0xFE the double-byte codes of a lead byte.
struct ShownUnits {
  std::vector<wchar_t> units = std::vector<wchar_t>(0x10000, L'?');
  std::array<bool, 256> rowDone{};

  void FillRow(unsigned lead) {
    rowDone[lead] = true;
    if (lead == 0) {
      for (unsigned byte = 0; byte < 0x80; ++byte) units[byte] = static_cast<wchar_t>(byte);
      for (unsigned byte : {0x80u, 0xFFu}) {
        const char one = static_cast<char>(byte);
        units[byte] = UnitOf(&one, 1);
      }
      return;
    }
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      if (!IsTrail(trail)) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      units[lead << 8 | trail] = UnitOf(pair, 2);
    }
  }
};

bool SameDescription(const LOGFONTW& a, const LOGFONTW& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
         a.lfCharSet == b.lfCharSet && a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// A screen context with the font selected, for measuring.
class MeasuringContext {
 public:
  explicit MeasuringContext(HFONT font) : m_dc(::GetDC(nullptr)), m_before(::SelectObject(m_dc, font)) {}
  ~MeasuringContext() {
    ::SelectObject(m_dc, m_before);
    ::ReleaseDC(nullptr, m_dc);
  }
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  HDC Dc() const { return m_dc; }

  // The advance of each of `units`, from the extents of its starts.
  std::vector<int> Advances(const std::wstring& units) const {
    const int count = static_cast<int>(units.size());
    std::vector<int> extents(units.size(), 0);
    SIZE size{};
    if (count == 0 ||
        !::GetTextExtentExPointW(m_dc, units.data(), count, 0, nullptr, extents.data(), &size)) {
      return std::vector<int>(units.size(), 0);
    }
    std::vector<int> advances(units.size());
    for (int i = 0; i < count; ++i) advances[i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
    return advances;
  }

 private:
  HDC m_dc;
  HGDIOBJ m_before;
};

ShownUnits& Units() {
  static ShownUnits units;
  return units;
}

}  // namespace

wchar_t ShownUnit(unsigned code) {
  ShownUnits& shown = Units();
  const unsigned row = code > 0xFF ? (code >> 8) & 0xFF : 0;
  if (!shown.rowDone[row]) shown.FillRow(row);
  return shown.units[code & 0xFFFF];
}

GlyphAdvances& GlyphAdvances::For(HFONT font) {
  static std::vector<std::unique_ptr<GlyphAdvances>> known;
  LOGFONTW description{};
  if (font == nullptr || ::GetObjectW(font, sizeof description, &description) == 0) {
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof description, &description);
  }
  for (const auto& advances : known) {
    LOGFONTW measured{};
    ::GetObjectW(advances->m_font, sizeof measured, &measured);
    if (SameDescription(measured, description)) return *advances;
  }
  known.push_back(std::unique_ptr<GlyphAdvances>(new GlyphAdvances(description)));
  return *known.back();
}

GlyphAdvances::GlyphAdvances(const LOGFONTW& description)
    : m_font(::CreateFontIndirectW(&description)), m_double(0x10000, -1) {
  MeasuringContext context(m_font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(context.Dc(), &metrics);
  m_lineHeight = std::max<int>(1, metrics.tmHeight);
  m_ascent = metrics.tmAscent;
  m_tabStop = std::max<int>(1, 8 * metrics.tmAveCharWidth);
  std::wstring singles(256, L'?');
  for (unsigned byte = 0; byte < 256; ++byte) singles[byte] = ShownUnit(byte);
  const std::vector<int> advances = context.Advances(singles);
  std::copy(advances.begin(), advances.end(), m_single.begin());
  // A lead byte alone is a broken character: its "?" in a cell a pixel wider on each
  // side, which the box marks.
  for (unsigned byte = 0x81; byte <= 0xFE; ++byte) m_single[byte] = m_single['?'] + 2;
}

GlyphAdvances::~GlyphAdvances() {
  if (m_font != nullptr) ::DeleteObject(m_font);
}

std::wstring UnitsOf(char32_t ch) {
  if (ch < 0x10000) return std::wstring(1, static_cast<wchar_t>(ch));
  return {static_cast<wchar_t>(0xD800 + ((ch - 0x10000) >> 10)), static_cast<wchar_t>(0xDC00 + ((ch - 0x10000) & 0x3FF))};
}

int GlyphAdvances::MeasureRow(unsigned lead, unsigned code) {
  // Every code of the row gets an advance, the ones that are no character the advance
  // of the "?" they show as.
  const int unknown = m_single['?'];
  for (unsigned trail = 0; trail < 0x100; ++trail) m_double[lead << 8 | trail] = unknown;
  std::wstring units;
  units.reserve(kRowLength);
  for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
    if (IsTrail(trail)) units += ShownUnit(lead << 8 | trail);
  }
  MeasuringContext context(m_font);
  const std::vector<int> advances = context.Advances(units);
  std::size_t i = 0;
  for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
    if (IsTrail(trail)) m_double[lead << 8 | trail] = advances[i++];
  }
  return m_double[code & 0xFFFF];
}

int GlyphAdvances::Unicode(char32_t ch) const {
  // One character, a surrogate pair beyond U+FFFF: its whole extent.
  const std::wstring units = UnitsOf(ch);
  MeasuringContext context(m_font);
  SIZE size{};
  if (!::GetTextExtentPoint32W(context.Dc(), units.data(), static_cast<int>(units.size()), &size)) return 0;
  return size.cx;
}

}  // namespace win32
