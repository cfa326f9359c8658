// The engine benchmarks' texts: ASCII, Chinese prose, and the two mixes of the two, of
// any size, each made by a fixed-seed generator so that every run converts the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// A small fixed-seed generator, so every run converts the same texts.
class Random {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 2013;
};

// Prose-like ASCII: words of mixed-case letters, spaces, punctuation, digits and line
// breaks.
inline std::string AsciiText(std::size_t size) {
  static const std::string pieces =
      "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "0123456789      ,.;:!?()-\r\n";
  Random random;
  std::string text;
  text.reserve(size);
  while (text.size() < size) text += pieces[random.Next(pieces.size())];
  return text;
}

// Printable ASCII (0x20 to 0x7E) at random, without line breaks: every code has two
// hexadecimal digits (the input of bench/compare-python).
inline std::string PrintableAsciiText(std::size_t size) {
  Random random;
  std::string text(size, ' ');
  for (char& c : text) c = static_cast<char>(0x20 + random.Next(0x7F - 0x20));
  return text;
}

// Chinese prose: double-byte GBK characters from the common range (lead B0-F7, trail
// A1-FE), with an ASCII byte (a space) now and then.
inline std::string GbkText(std::size_t size) {
  Random random;
  std::string text;
  text.reserve(size + 1);
  while (text.size() < size) {
    if (random.Next(10) == 0) {
      text += ' ';
    } else {
      text += static_cast<char>(0xB0 + random.Next(0xF8 - 0xB0));
      text += static_cast<char>(0xA1 + random.Next(0xFF - 0xA1));
    }
  }
  text.resize(size);
  return text;
}

// Chinese and Latin words mixed as in real text, about a third of the bytes Chinese:
// words of one to four double-byte characters among words of letters, digits and
// punctuation, lines of about 70 bytes.
inline std::string MixedText(std::size_t size) {
  Random random;
  std::string text;
  text.reserve(size + 16);
  std::size_t line = 0;
  while (text.size() < size) {
    const std::size_t start = text.size();
    if (random.Next(5) < 2) {
      for (std::uint32_t k = 1 + random.Next(4); k > 0; --k) {
        text += static_cast<char>(0xB0 + random.Next(0xF8 - 0xB0));
        text += static_cast<char>(0xA1 + random.Next(0xFF - 0xA1));
      }
    } else {
      static const char kLatin[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.;()";
      for (std::uint32_t k = 2 + random.Next(8); k > 0; --k) text += kLatin[random.Next(sizeof kLatin - 1)];
    }
    line += text.size() - start;
    text += line > 64 ? "\r\n" : " ";
    if (line > 64) line = 0;
  }
  // Not cut in the middle of a double-byte character.
  std::size_t i = 0;
  while (i < size) i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  text.resize(size);
  if (i > size) text.back() = 'x';
  return text;
}

// Half Chinese, half ASCII, mixed at random: each character is a double-byte one or a
// printable ASCII byte as a coin falls, weighted so that half the bytes are of each.
// The worst case for any code that guesses what comes next.
inline std::string HalfChineseText(std::size_t size) {
  Random random;
  std::string text;
  text.reserve(size + 1);
  while (text.size() < size) {
    if (random.Next(3) == 0) {
      text += static_cast<char>(0xB0 + random.Next(0xF8 - 0xB0));
      text += static_cast<char>(0xA1 + random.Next(0xFF - 0xA1));
    } else {
      text += static_cast<char>(0x20 + random.Next(0x7F - 0x20));
    }
  }
  // Not cut in the middle of a double-byte character.
  if (text.size() > size) {
    text.resize(size - 1);
    text += 'x';
  }
  return text;
}

}  // namespace bench
