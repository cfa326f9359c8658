// The program's web page, opened by the link label and by "版本更新", and the
// label's text (UTF-8 here; the label takes it as code-page text).
#pragma once

inline constexpr const char* kWebAddress = "https://tarvik.example.org/";
inline constexpr const char* kLinkTextUtf8 = "Tarvik 主页 - 小巧实用";
