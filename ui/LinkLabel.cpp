#include "ui/LinkLabel.h"

#include <utility>

#include "framework/Shell.h"
#include "framework/WinApp.h"

namespace {

constexpr ColorRef kLinkColor = MakeRgb(0, 0, 255);

CursorHandle LoadHandCursor() {
  const CWinApp* app = AfxGetApp();
  return app != nullptr ? app->LoadStandardCursor(StandardCursor::Hand) : nullptr;
}

}  // namespace

CLinkLabel::CLinkLabel() : m_hCursor(LoadHandCursor()) {}

CLinkLabel::~CLinkLabel() = default;

bool CLinkLabel::SetLinkUrl(const std::string& url) {
  m_url = url;
  return true;
}

bool CLinkLabel::SetLinkText(const std::string& text) {
  m_text = text;
  return true;
}

const MessageMapBase* CLinkLabel::GetMessageMap() const {
  static const MessageMap<CLinkLabel> map{
      WmMouseMove(&CLinkLabel::OnMouseMove),
      WmLButtonDown(&CLinkLabel::OnLButtonDown),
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
  OpenUrl(this, m_url, SW_SHOWMAXIMIZED);
  Default();
}

// Blue text on the dialog's face colour from the top-left corner, in the context's
// font with underlining. The font is made at the first paint and kept for the
// label's lifetime, however often it repaints.
void CLinkLabel::OnPaint() {
  CPaintDC dc(this);
  dc.SetTextColor(kLinkColor);
  dc.SetBkColor(GetSysColor(SysColor::ButtonFace));
  if (!m_font) {
    FontDescription description = dc.GetCurrentFontDescription();
    description.underline = true;
    auto font = std::make_unique<CFont>();
    if (font->CreateFontIndirect(description)) m_font = std::move(font);
  }
  if (m_font) dc.SelectObject(m_font.get());
  dc.TextOut(0, 0, m_text);
}
