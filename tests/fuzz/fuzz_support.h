// What the fuzz targets share: a check that stops the run with a message (libFuzzer
// then saves the input that broke it), a reference reading of decimal numbers written
// independently of the engine's, and the way a fuzz input becomes program text.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A property that must hold for every input. On failure prints what broke and aborts,
// which libFuzzer reports as a crash with the input saved.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)

namespace fuzz {

// The fuzz input as program text: a text never holds a zero byte, so zeros are
// dropped (the File command's Open drops them the same way).
inline std::string TextOf(const std::uint8_t* data, std::size_t size) {
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) text.push_back(static_cast<char>(data[i]));
  }
  return text;
}

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The C run-time's atoi, written out digit by digit: white space (space and \t to \r),
// one optional sign, then digits up to the first other byte; nothing read is 0. A
// value beyond int is the nearest limit of int (the program's decision: atoi readings
// saturate instead of overflowing).
inline int ReferenceAtoi(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The magnitude stops growing once it passes 2^31, the largest magnitude of int.
  constexpr long long kCap = 1LL << 31;
  long long magnitude = 0;
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kCap) magnitude = kCap;
  }
  if (negative) return magnitude >= kCap ? INT_MIN : static_cast<int>(-magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

}  // namespace fuzz
