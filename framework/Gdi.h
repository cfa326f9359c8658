// Painting: CPaintDC (the context of one WM_PAINT) and CFont.
#pragma once

#include <string>

#include "framework/Types.h"

class CWnd;

// What describes a font (LOGFONT): enough to make the same font with one change.
struct FontDescription {
  std::string faceName;   // code-page bytes
  int height = 0;         // pixels; negative: character height, as Windows has it
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint8_t charSet = 1;
};

class CFont {
 public:
  CFont() = default;
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  bool CreateFontIndirect(const FontDescription& description);
  FontDescription GetDescription() const;

  FontHandle m_hFont = nullptr;
};

// Valid only inside a WM_PAINT handler of `window` (BeginPaint ... EndPaint).
class CPaintDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  ColorRef SetTextColor(ColorRef color);
  ColorRef SetBkColor(ColorRef color);
  // The description of the font selected now; for a fresh context, the platform's
  // default GUI font.
  FontDescription GetCurrentFontDescription() const;
  // Selects a font; returns the one selected before (null for the context's own).
  CFont* SelectObject(CFont* font);
  // Draws `text` with its top-left corner at (x, y), over an opaque background.
  bool TextOut(int x, int y, const std::string& text);
  // How much room `text` takes in the selected font (GetTextExtentPoint32).
  CSize GetTextExtent(const std::string& text) const;
  // Fills `rect` with `color` (the background colour is left as it was).
  void FillSolidRect(const CRect& rect, ColorRef color);
  bool DrawIcon(int x, int y, IconHandle icon);
  // The dotted rectangle that shows which control has the keyboard focus.
  bool DrawFocusRect(const CRect& rect);

  void* m_native = nullptr;  // the backend's painting state
};
