// The clipboard as other programs use it, for the tests: a program that watches it
// while the program under test works, and a Unicode program that puts a text on it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a program watching the clipboard finds there while `action` runs: the text of
// each state the clipboard passes through, in order ("" for an empty clipboard or
// one without text).
std::vector<std::string> ClipboardTextsSeenDuring(const std::function<void()>& action);

// Puts `text` (UTF-16, zero characters allowed) on the clipboard as a Unicode program
// of a Western-European system would: on Windows as CF_UNICODETEXT alone, with the
// locale of US English, whose code page (1252) holds no Chinese.
void SetClipboardUnicodeText(std::u16string_view text);
