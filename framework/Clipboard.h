// CClipboard: the clipboard, open for this object's lifetime and closed again in
// every case. Text is plain text in code-page bytes: on Windows CF_TEXT, elsewhere
// the platform's Unicode text converted at this boundary.
#pragma once

#include <optional>
#include <string>

class CWnd;

class CClipboard {
 public:
  explicit CClipboard(CWnd* owner);  // OpenClipboard
  ~CClipboard();                     // CloseClipboard
  CClipboard(const CClipboard&) = delete;
  CClipboard& operator=(const CClipboard&) = delete;

  bool IsOpen() const { return m_open; }
  bool Empty();
  // Puts `text` on the clipboard as plain text; false when it could not.
  bool SetText(const std::string& text);
  // The clipboard's plain text, or nothing when it holds no text.
  std::optional<std::string> GetText() const;

 private:
  bool m_open = false;
};
