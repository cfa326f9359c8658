// The program's web page, opened by the link label and by "版本更新" (the label's
// text is string IDS_LINK_TEXT).
#pragma once

inline constexpr const char* kWebAddress = "https://tarvik.example.org/";
