// CLinkLabel: turns a static text into a hyperlink: underlined text in the desktop's
// link colour, a hand cursor, and a click opens the web address in the user's browser.
// It is a tab stop: with the focus it shows a focus rectangle, and Enter or Space opens
// the address as a click does. Screen readers read it as a link to its address.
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
  // Where the focus rectangle goes around text that takes `text`, drawn from the
  // corner of a label whose client area is `client`: around the text's cell, inside the
  // label.
  static CRect FocusRectangle(CSize text, const CRect& client);

 protected:
  const MessageMapBase* GetMessageMap() const override;

 private:
  void OnMouseMove(unsigned flags, CPoint point);
  void OnLButtonDown(unsigned flags, CPoint point);
  void OnKeyDown(unsigned key);
  unsigned OnGetDlgCode(unsigned key);
  void OnFocusChange();
  void OnPaint();
  void Open();
  void DescribeToScreenReaders();

  CursorHandle m_hCursor;
  std::string m_text;
  std::string m_url;
  std::unique_ptr<CFont> m_font;
};
