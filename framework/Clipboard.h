// CClipboard: the clipboard, open for this object's lifetime and closed again in
// every case. Text is plain text in code-page bytes: on Windows CF_TEXT marked with
// the Chinese locale going out, and coming in that CF_TEXT as it is, another
// program's Unicode text (CF_UNICODETEXT, else CF_TEXT) otherwise; elsewhere the
// platform's Unicode text, with the exact bytes beside it under a type of the
// program's own, which Paste takes first. So the program's text comes back byte for
// byte, a broken character's byte too; other programs' text is converted at this
// boundary, a character that GBK lacks to its GB18030 four-byte code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CWnd;

class CClipboard {
 public:
  explicit CClipboard(CWnd* owner);  // OpenClipboard
  ~CClipboard();                     // CloseClipboard
  CClipboard(const CClipboard&) = delete;
  CClipboard& operator=(const CClipboard&) = delete;

  // Puts `text` on the clipboard in place of what it holds, in one step, as Copy does:
  // every form of the text is made before the clipboard is opened and emptied, so no
  // other program finds it empty in between, and a text that cannot be made leaves it
  // as it was. False when the clipboard could not be opened or the text not made.
  static bool ReplaceWithText(CWnd* owner, std::string_view text);

  bool IsOpen() const { return m_open; }
  bool Empty();
  // Puts `text` on the clipboard as plain text; false when it could not.
  bool SetText(std::string_view text);
  // The clipboard's plain text, or nothing when it holds no text. Every character
  // but the zero character is kept, as a file that is opened keeps every byte but
  // zero bytes (a Windows text ends at its zero, by its format).
  std::optional<std::string> GetText() const;

 private:
  bool m_open = false;
};
