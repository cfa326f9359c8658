// The sample text of the window benchmarks on both backends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "framework/Text.h"

namespace bench {

// A text as a user might bring one: lines of about 70 bytes, Latin words with digits
// and punctuation mixed with Chinese words (about a third of the bytes), each line
// ended by "\r\n". The words follow each other as a fixed-seed generator picks them.
inline std::string SampleText(std::size_t bytes) {
  const std::string words[] = {
      "Tarvik", "converts", "text", GbkFromUtf8("字符"), "and", "numbers", GbkFromUtf8("转换"),
      "0x7f,", "ASCII", GbkFromUtf8("大小写"), "between", "notations;", GbkFromUtf8("进制"), "42",
      GbkFromUtf8("把文字转换成代码，"), "letters", GbkFromUtf8("中文"), "(GBK)",
  };
  std::string text;
  text.reserve(bytes + 32);
  std::size_t line = 0;
  std::uint64_t state = 2013;
  while (text.size() < bytes) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const std::string& w = words[(state >> 33) % std::size(words)];
    text += w;
    line += w.size();
    if (line > 64) {
      text += "\r\n";
      line = 0;
    } else {
      text += ' ';
      ++line;
    }
  }
  text.resize(bytes);
  // Not cut in the middle of a double-byte character.
  std::size_t i = 0;
  while (i < text.size()) i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  if (i > text.size()) text.back() = 'x';
  return text;
}

// The character boundary of `text` nearest after its middle: where a keystroke in the
// middle goes.
inline std::size_t MiddleBoundary(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() / 2) i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  return i;
}

}  // namespace bench
