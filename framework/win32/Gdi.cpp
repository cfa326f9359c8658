// Painting: CPaintDC on BeginPaint/EndPaint, and CFont on a GDI font.
#include "framework/win32/Win32.h"

#include <algorithm>

#include "framework/Gdi.h"
#include "framework/Wnd.h"

namespace win32 {

namespace {

// What a CPaintDC keeps between BeginPaint and EndPaint.
struct PaintState {
  HWND hwnd = nullptr;
  PAINTSTRUCT paint{};
  HGDIOBJ contextFont = nullptr;  // the context's own font, put back at the end
  CFont* selected = nullptr;
};

PaintState& StateOf(const CPaintDC& dc) { return *static_cast<PaintState*>(dc.m_native); }

FontDescription DescriptionOf(const LOGFONTW& font) {
  FontDescription description;
  description.faceName = GbkFromWide(font.lfFaceName);
  description.height = font.lfHeight;
  description.weight = font.lfWeight;
  description.italic = font.lfItalic != 0;
  description.underline = font.lfUnderline != 0;
  description.strikeOut = font.lfStrikeOut != 0;
  description.charSet = font.lfCharSet;
  return description;
}

FontDescription DescriptionOf(HGDIOBJ font) {
  LOGFONTW logFont{};
  if (font == nullptr || ::GetObjectW(font, sizeof logFont, &logFont) == 0) return {};
  return DescriptionOf(logFont);
}

}  // namespace

HDC DeviceContextOf(const CPaintDC& dc) { return StateOf(dc).paint.hdc; }

}  // namespace win32

using namespace win32;

CFont::~CFont() {
  if (m_hFont != nullptr) ::DeleteObject(Hfont(m_hFont));
}

bool CFont::CreateFontIndirect(const FontDescription& description) {
  LOGFONTW font{};
  font.lfHeight = description.height;
  font.lfWeight = description.weight;
  font.lfItalic = description.italic ? TRUE : FALSE;
  font.lfUnderline = description.underline ? TRUE : FALSE;
  font.lfStrikeOut = description.strikeOut ? TRUE : FALSE;
  font.lfCharSet = description.charSet;
  const std::wstring face = WideFromGbk(description.faceName);
  std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
  HFONT created = ::CreateFontIndirectW(&font);
  if (created == nullptr) return false;
  if (m_hFont != nullptr) ::DeleteObject(Hfont(m_hFont));
  m_hFont = Handle(created);
  return true;
}

FontDescription CFont::GetDescription() const { return DescriptionOf(Hfont(m_hFont)); }

CPaintDC::CPaintDC(CWnd* window) {
  auto* state = new PaintState;
  state->hwnd = Hwnd(window->m_hWnd);
  ::BeginPaint(state->hwnd, &state->paint);
  m_native = state;
}

CPaintDC::~CPaintDC() {
  PaintState* state = &StateOf(*this);
  if (state->contextFont != nullptr) ::SelectObject(state->paint.hdc, state->contextFont);
  ::EndPaint(state->hwnd, &state->paint);
  delete state;
}

ColorRef CPaintDC::SetTextColor(ColorRef color) {
  return ::SetTextColor(DeviceContextOf(*this), color);
}

ColorRef CPaintDC::SetBkColor(ColorRef color) { return ::SetBkColor(DeviceContextOf(*this), color); }

FontDescription CPaintDC::GetCurrentFontDescription() const {
  return DescriptionOf(::GetCurrentObject(DeviceContextOf(*this), OBJ_FONT));
}

CFont* CPaintDC::SelectObject(CFont* font) {
  PaintState& state = StateOf(*this);
  CFont* previous = state.selected;
  if (font == nullptr || font->m_hFont == nullptr) return previous;
  HGDIOBJ before = ::SelectObject(state.paint.hdc, Hfont(font->m_hFont));
  if (state.contextFont == nullptr) state.contextFont = before;
  state.selected = font;
  return previous;
}

bool CPaintDC::TextOut(int x, int y, const std::string& text) {
  const std::wstring wide = WideFromGbk(text);
  return ::TextOutW(DeviceContextOf(*this), x, y, wide.c_str(), static_cast<int>(wide.size())) !=
         FALSE;
}

CSize CPaintDC::GetTextExtent(const std::string& text) const {
  const std::wstring wide = WideFromGbk(text);
  SIZE size{};
  ::GetTextExtentPoint32W(DeviceContextOf(*this), wide.c_str(), static_cast<int>(wide.size()), &size);
  return CSize{size.cx, size.cy};
}

void CPaintDC::FillSolidRect(const CRect& rect, ColorRef color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  ::FillRect(DeviceContextOf(*this), &r, brush);
  ::DeleteObject(brush);
}

bool CPaintDC::DrawIcon(int x, int y, IconHandle icon) {
  return ::DrawIcon(DeviceContextOf(*this), x, y, Hicon(icon)) != FALSE;
}

bool CPaintDC::DrawFocusRect(const CRect& rect) {
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  return ::DrawFocusRect(DeviceContextOf(*this), &r) != FALSE;
}
