// Conversions between the program's text (code-page bytes, GBK) and UTF-8, for the
// few texts that the sources spell out (message texts, the link label) and for tests.
#pragma once

#include <string>
#include <string_view>

// A character that GBK lacks is held as its GB18030 four-byte code
// (engine/program_text.h).
std::string GbkFromUtf8(std::string_view utf8);
std::string Utf8FromGbk(std::string_view gbk);

// Whether the system's own texts are UTF-8: a UTF-8 locale on Linux, code page 65001 as
// the ANSI code page on Windows. Otherwise the program takes them to be GBK, as it
// always has (code page 936 on a Chinese Windows).
bool SystemTextIsUtf8();
