// Texts of the string table with their "%1" and "%2" filled in, as AfxFormatString1
// and AfxFormatString2 fill them, or "%1" to "%9" from a list.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// `pattern` with "%1" and "%2" replaced by `first` and `second`. What is put in is not
// looked at again, so a "%1" inside a file name stays as it is.
std::string FormatText(std::string_view pattern, std::string_view first,
                       std::string_view second = {});
// The same with "%1", "%2", ... replaced by `texts` in order (up to nine); a number
// past them stays as it is.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> texts);
// String `id` of the string table, filled in.
std::string AfxFormatString1(unsigned id, std::string_view first);
std::string AfxFormatString2(unsigned id, std::string_view first, std::string_view second);
std::string AfxFormatString(unsigned id, std::initializer_list<std::string_view> inserts);
