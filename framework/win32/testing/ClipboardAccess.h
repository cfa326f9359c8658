// The clipboard as the test driver and the clipboard watch reach it on Win32: as
// another program would, waiting while the program under test holds it, and in
// Unicode text.
#pragma once

#include "framework/win32/Win32.h"

#include <string>
#include <string_view>

namespace win32 {

// Opens the clipboard, waiting up to half a second while another program holds it;
// a test failure when it stays closed.
bool OpenClipboardPatiently();

// The clipboard's Unicode text in GBK, as another program reads it (Windows derives
// it from a CF_TEXT by its CF_LOCALE); "" when it holds no text.
std::string ReadClipboardText();

// Puts `text` on the clipboard as a Unicode program does: the UTF-16 text and the
// locale of its input language, in place of what the clipboard held.
void PutClipboardUnicodeText(std::wstring_view text, LCID locale);

}  // namespace win32
