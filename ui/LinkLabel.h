// CLinkLabel: turns a static text into a hyperlink: blue underlined text, a hand
// cursor, and a click opens the web address in the user's browser.
#pragma once

#include <memory>
#include <string>

#include "framework/Gdi.h"
#include "framework/Wnd.h"

class CLinkLabel : public CWnd {
 public:
  CLinkLabel();
  ~CLinkLabel() override;

  bool SetLinkUrl(const std::string& url);
  bool SetLinkText(const std::string& text);

  const std::string& GetLinkUrl() const { return m_url; }
  const std::string& GetLinkText() const { return m_text; }
  // The underlined font, made at the first paint and kept (null before).
  const CFont* GetLinkFont() const { return m_font.get(); }

 protected:
  const MessageMapBase* GetMessageMap() const override;

 private:
  void OnMouseMove(unsigned flags, CPoint point);
  void OnLButtonDown(unsigned flags, CPoint point);
  void OnPaint();

  CursorHandle m_hCursor;
  std::string m_text;
  std::string m_url;
  std::unique_ptr<CFont> m_font;
};
