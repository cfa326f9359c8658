#include "engine/decimal_reading.h"

#include <charconv>
#include <limits>

namespace engine_detail {
namespace {

bool IsCSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading number of a text as sign and magnitude, before it is fitted to a type.
// The magnitude saturates at the largest 64-bit value, which lies beyond every
// type we fit it into.
struct LeadingNumber {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

LeadingNumber ReadLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;

  LeadingNumber number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  // from_chars on an unsigned type takes digits only, no sign and no white space, so
  // "+-5" and "- 5" read as 0 as they do for atoi. Without digits the magnitude stays 0.
  const auto [end, error] =
      std::from_chars(text.data() + i, text.data() + text.size(), number.magnitude);
  if (error == std::errc::result_out_of_range)
    number.magnitude = std::numeric_limits<std::uint64_t>::max();
  return number;
}

template <class Int>
Int FitSaturating(LeadingNumber number) {
  using Limits = std::numeric_limits<Int>;
  const auto largest = static_cast<std::uint64_t>(Limits::max());
  if (!number.negative)
    return number.magnitude > largest ? Limits::max() : static_cast<Int>(number.magnitude);
  // The negative range holds one value more than the positive one: magnitude
  // largest + 1 is exactly the minimum.
  if (number.magnitude > largest) return Limits::min();
  return static_cast<Int>(-static_cast<Int>(number.magnitude));
}

}  // namespace

int ReadIntLikeAtoi(std::string_view text) {
  return FitSaturating<int>(ReadLeadingNumber(text));
}

std::int64_t ReadInt64LikeAtoi(std::string_view text) {
  return FitSaturating<std::int64_t>(ReadLeadingNumber(text));
}

}  // namespace engine_detail
