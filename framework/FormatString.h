// Texts of the string table with their "%1" and "%2" filled in, as AfxFormatString1
// and AfxFormatString2 fill them.
#pragma once

#include <string>
#include <string_view>

// `pattern` with "%1" and "%2" replaced by `first` and `second`. What is put in is not
// looked at again, so a "%1" inside a file name stays as it is.
std::string FormatText(std::string_view pattern, std::string_view first,
                       std::string_view second = {});
// String `id` of the string table, filled in.
std::string AfxFormatString1(unsigned id, std::string_view first);
std::string AfxFormatString2(unsigned id, std::string_view first, std::string_view second);
