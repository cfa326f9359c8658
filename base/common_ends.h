// The common start and end of two texts: the scan that finds what an edit changed,
// which the engine's reconversion and the text box's model both make on texts of
// megabytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace base {

// How many elements the sequences from `a` and from `b` share at their start, at most
// `n` (neither is shorter). A whole block is compared with memcmp, which is far faster
// than a loop; the block where they differ is narrowed down a word, then an element at
// a time.
template <class Char>
std::size_t CommonStartSize(const Char* a, const Char* b, std::size_t n) {
  static_assert(std::is_integral_v<Char>, "elements compared by their bytes");
  constexpr std::size_t kBlock = 256 / sizeof(Char);
  constexpr std::size_t kWord = std::max<std::size_t>(8 / sizeof(Char), 1);
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, sizeof(Char) * kBlock) == 0) i += kBlock;
  while (i + kWord <= n && std::memcmp(a + i, b + i, sizeof(Char) * kWord) == 0) i += kWord;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// How many elements the sequences that end before `aEnd` and before `bEnd` share at
// their end, at most `n`.
template <class Char>
std::size_t CommonEndSize(const Char* aEnd, const Char* bEnd, std::size_t n) {
  static_assert(std::is_integral_v<Char>, "elements compared by their bytes");
  constexpr std::size_t kBlock = 256 / sizeof(Char);
  constexpr std::size_t kWord = std::max<std::size_t>(8 / sizeof(Char), 1);
  std::size_t i = 0;
  while (i + kBlock <= n && std::memcmp(aEnd - i - kBlock, bEnd - i - kBlock, sizeof(Char) * kBlock) == 0)
    i += kBlock;
  while (i + kWord <= n && std::memcmp(aEnd - i - kWord, bEnd - i - kWord, sizeof(Char) * kWord) == 0)
    i += kWord;
  while (i < n && *(aEnd - i - 1) == *(bEnd - i - 1)) ++i;
  return i;
}

// The longest common start of two texts, and the longest common end of what is left
// after it: so the two never overlap, even where a text repeats itself ("aaaa" and
// "aaaaa" share a start of 4 and an end of 0). What lies between them is what changed.
struct CommonEnds {
  std::size_t start = 0;
  std::size_t end = 0;
};

template <class Char>
CommonEnds CommonEndsOf(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  const std::size_t start = CommonStartSize(a.data(), b.data(), shorter);
  return {start, CommonEndSize(a.data() + a.size(), b.data() + b.size(), shorter - start)};
}

inline CommonEnds CommonEndsOf(std::string_view a, std::string_view b) {
  return CommonEndsOf<char>(a, b);
}

}  // namespace base
