#include "ui/LinkLabel.h"

#include <algorithm>
#include <utility>

#include "framework/Accessibility.h"
#include "framework/Shell.h"
#include "framework/WinApp.h"

namespace {

CursorHandle LoadHandCursor() {
  const CWinApp* app = AfxGetApp();
  return app != nullptr ? app->LoadStandardCursor(StandardCursor::Hand) : nullptr;
}

bool OpensTheLink(unsigned key) { return key == VK_RETURN || key == VK_SPACE; }

}  // namespace

CLinkLabel::CLinkLabel() : m_hCursor(LoadHandCursor()) {}

CLinkLabel::~CLinkLabel() = default;

bool CLinkLabel::SetLinkUrl(const std::string& url) {
  m_url = url;
  DescribeToScreenReaders();
  return true;
}

bool CLinkLabel::SetLinkText(const std::string& text) {
  m_text = text;
  DescribeToScreenReaders();
  return true;
}

void CLinkLabel::DescribeToScreenReaders() {
  if (m_hWnd != nullptr) SetAccessibleLink(*this, m_text, m_url);
}

const MessageMapBase* CLinkLabel::GetMessageMap() const {
  static const MessageMap<CLinkLabel> map{
      WmMouseMove(&CLinkLabel::OnMouseMove),
      WmLButtonDown(&CLinkLabel::OnLButtonDown),
      WmKeyDown(&CLinkLabel::OnKeyDown),
      WmGetDlgCode(&CLinkLabel::OnGetDlgCode),
      WmSetFocus(&CLinkLabel::OnFocusChange),
      WmKillFocus(&CLinkLabel::OnFocusChange),
      WmPaint(&CLinkLabel::OnPaint),
  };
  return &map;
}

void CLinkLabel::OnMouseMove(unsigned, CPoint) {
  // Without an application object there is no hand cursor to show; setting a null
  // cursor would hide the pointer altogether.
  if (m_hCursor != nullptr) SetCursor(m_hCursor);
  Default();
}

void CLinkLabel::OnLButtonDown(unsigned, CPoint) {
  Open();
  Default();
}

void CLinkLabel::Open() { OpenUrl(this, m_url, SW_SHOWMAXIMIZED); }

void CLinkLabel::OnKeyDown(unsigned key) {
  if (OpensTheLink(key)) {
    Open();
    return;
  }
  Default();
}

// Enter would otherwise go to the dialog (its default button); with the focus on the
// link it opens the link.
unsigned CLinkLabel::OnGetDlgCode(unsigned key) {
  auto code = static_cast<unsigned>(Default());
  if (OpensTheLink(key)) code |= DLGC_WANTMESSAGE;
  return code;
}

// The focus rectangle comes and goes with the focus.
void CLinkLabel::OnFocusChange() {
  Invalidate();
  Default();
}

// Link-coloured text on the dialog's face colour, the whole label filled first, so that
// nothing of an earlier paint (a focus rectangle the focus has left) stays; the colours
// are the desktop's, so that a dark theme keeps the link readable, unless its link
// colour would not stand out. The font is made at the first paint and kept for the
// label's lifetime, however often it repaints. With the focus, a focus rectangle
// around the text's cell.
void CLinkLabel::OnPaint() {
  CPaintDC dc(this);
  const ColorRef face = GetSysColor(SysColor::ButtonFace);
  const CRect client = GetClientRect();
  dc.FillSolidRect(client, face);
  dc.SetTextColor(ReadableLinkColor(GetSysColor(SysColor::HotLight), face));
  dc.SetBkColor(face);
  if (!m_font) {
    FontDescription description = dc.GetCurrentFontDescription();
    description.underline = true;
    auto font = std::make_unique<CFont>();
    if (font->CreateFontIndirect(description)) m_font = std::move(font);
  }
  if (m_font) dc.SelectObject(m_font.get());
  dc.TextOut(0, 0, m_text);
  if (m_hWnd != nullptr && GetFocus() == m_hWnd) dc.DrawFocusRect(FocusRectangle(dc.GetTextExtent(m_text), client));
}

CRect CLinkLabel::FocusRectangle(CSize text, const CRect& client) {
  return CRect{0, 0, std::min(client.right, text.cx), std::min(client.bottom, text.cy)};
}
