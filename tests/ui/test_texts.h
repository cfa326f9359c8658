// Texts and files for the scenarios that work with long texts and real files.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "framework/Text.h"

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A path as the program's messages spell it (code-page text).
inline std::string PathText(const std::filesystem::path& file) {
  const std::u8string utf8 = file.u8string();
  return GbkFromUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

inline std::string WithoutZeros(std::string text) {
  std::erase(text, '\0');
  return text;
}

// Compares texts that may be megabytes long: on a difference it says where they part
// and how long each is, instead of printing them whole.
inline ::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const auto excerpt = [at](const std::string& text) {
    return ::testing::PrintToString(text.substr(at, 16));
  };
  return ::testing::AssertionFailure()
         << "the texts part at byte " << at << ": " << excerpt(actual) << " instead of "
         << excerpt(expected) << "; lengths " << actual.size() << " and " << expected.size();
}
