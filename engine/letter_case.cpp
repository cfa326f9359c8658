// The letter-case conversions.
//
// Each byte is tested by itself against an ASCII letter range. A byte of 0x80 or above
// lies outside every range, so the bytes of a double-byte character that are 0x80 or
// above never change; a trail byte below 0x80 that falls in a range (GBK "丄" is
// 81 41) changes like a letter. The loops are branch-free so that the compiler can
// vectorise them: the pages reconvert texts of megabytes on every keystroke.

#include "engine/engine.h"

#include <cstddef>
#include <utility>

namespace {

constexpr unsigned char kCaseBit = 0x20;  // the only bit in which 'A' and 'a' differ

constexpr bool IsUpper(unsigned char c) {
  return static_cast<unsigned char>(c - 'A') <= 'Z' - 'A';
}

constexpr bool IsLower(unsigned char c) {
  return static_cast<unsigned char>(c - 'a') <= 'z' - 'a';
}

template <class Change>
void ChangeBytes(unsigned char* bytes, std::size_t count, Change change) {
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(change(bytes[i]));
}

template <class Change>
std::string ChangeEachByte(std::string text, Change change) {
  // Blocks of a fixed size, whose loop the compiler vectorises even at -O2 (it leaves
  // alone a loop whose length it would have to split into vectors and a rest); the rest
  // goes byte by byte.
  constexpr std::size_t kBlock = 32;
  auto* bytes = reinterpret_cast<unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  for (; i + kBlock <= size; i += kBlock) ChangeBytes(bytes + i, kBlock, change);
  ChangeBytes(bytes + i, size - i, change);
  return text;
}

}  // namespace

std::string LowerLetters(std::string input) {
  return ChangeEachByte(std::move(input), [](unsigned char c) {
    return IsUpper(c) ? c | kCaseBit : c;
  });
}

std::string UpperLetters(std::string input) {
  return ChangeEachByte(std::move(input), [](unsigned char c) {
    return IsLower(c) ? c & ~kCaseBit : c;
  });
}

std::string SwapLetters(std::string input) {
  return ChangeEachByte(std::move(input), [](unsigned char c) {
    return IsUpper(c) || IsLower(c) ? c ^ kCaseBit : c;
  });
}
