// Reading a decimal number the way the C run-time's atoi and _atoi64 read it, for the
// input checks of the number-base page and the ASCII table filter. Internal to the
// engine.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine_detail {

// Skips leading white space (space, \t \n \v \f \r), takes one optional sign, then reads
// digits up to the first non-digit; a text without digits there reads as 0. A value
// beyond the type's range saturates at its limit instead of overflowing.
int ReadIntLikeAtoi(std::string_view text);
std::int64_t ReadInt64LikeAtoi(std::string_view text);

}  // namespace engine_detail
