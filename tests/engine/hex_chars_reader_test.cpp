// Hexadecimal codes, one code a character, read through the fast loop
// (fast_codes::ReadHexChars) give what the scalar reader gives: the same text, the same
// bad codes at the same places, the same character starts, as much of each block taken,
// whole and in blocks that end anywhere, into the codes' own encoding and into others.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/engine/codes_paths_support.h"

namespace {

using codes_paths_support::Random;

struct Reading {
  std::string text;
  std::vector<BadCode> bad;
  std::vector<CodeStart> starts;
  std::vector<std::size_t> taken;
  bool stopped = false;
};

Reading ReadInBlocks(const std::string& codes, Encoding from, Encoding to, OnBadCode onBad, std::size_t blockSize,
                     bool fast, bool withStarts) {
  codes_paths::g_fastPathsAllowed = fast;
  CodesToText reader({from, 16, "", CodeUnit::kChar}, to, onBad);
  Reading r;
  std::string pending;
  for (std::size_t at = 0;;) {
    const std::size_t n = std::min(blockSize, codes.size() - at);
    pending.append(codes, at, n);
    at += n;
    const bool last = at == codes.size();
    const std::size_t taken = reader.Append(pending, last, r.text, r.bad, withStarts ? &r.starts : nullptr);
    r.taken.push_back(taken);
    pending.erase(0, taken);
    if (last || reader.Stopped()) break;
  }
  r.stopped = reader.Stopped();
  codes_paths::g_fastPathsAllowed = true;
  return r;
}

void ExpectSameReading(const std::string& codes, Encoding from, Encoding to, OnBadCode onBad,
                       std::size_t blockSize) {
  for (bool withStarts : {false, true}) {
    const Reading scalar = ReadInBlocks(codes, from, to, onBad, blockSize, false, withStarts);
    const Reading fast = ReadInBlocks(codes, from, to, onBad, blockSize, true, withStarts);
    const auto where = [&] {
      return std::string(EncodingName(from)) + " to " + std::string(EncodingName(to)) + ", blocks of " +
             std::to_string(blockSize) + ", on bad " + std::to_string(int(onBad)) + ": " + codes.substr(0, 300);
    };
    ASSERT_EQ(fast.text, scalar.text) << where();
    ASSERT_EQ(fast.taken, scalar.taken) << where();
    ASSERT_EQ(fast.stopped, scalar.stopped) << where();
    ASSERT_EQ(fast.bad.size(), scalar.bad.size()) << where();
    for (std::size_t k = 0; k < scalar.bad.size(); ++k) {
      EXPECT_EQ(fast.bad[k].kind, scalar.bad[k].kind) << where();
      EXPECT_EQ(fast.bad[k].index, scalar.bad[k].index) << where();
      EXPECT_EQ(fast.bad[k].offset, scalar.bad[k].offset) << where();
      EXPECT_EQ(fast.bad[k].length, scalar.bad[k].length) << where();
      EXPECT_EQ(fast.bad[k].ch, scalar.bad[k].ch) << where();
    }
    EXPECT_EQ(fast.starts, scalar.starts) << where();
  }
}

// Codes of every kind the loop tells apart: characters of each encoding (one to eight
// digits, either case, leading zeros), codes that are none, a 0x prefix and what looks
// like one, a run too long to be a code, and separators of every sort.
const char* const kPieces[] = {
    "d6d0,", "cec4,", "41,", "a,", "0,", "20 ", "80,", "D6D0,", "00d6d0,", "0041,",  // gbk
    "e4b8ad,", "c3a9,", "f09f9880,", "e282ac,",                                         // utf-8
    "9439fc36,", "8139ef30,", "a1a1,",                                                  // gb18030
    "a440,", "f9fe,",                                                                    // big5
    "d6,", "ff,", "d67f,", "123,", "edb080,",                                         // no character
    "0x41,", "0X",  "x", "0x,", "41x", "000000041,", "123456789,",                      // prefixes, long runs
    ",", " ", "\n", ", ", "\xe4\xb8\xad", "%", "\\x", "{", "}",                          // separators
};

std::string RandomCodes(Random& random, std::size_t count) {
  std::string codes;
  for (std::size_t n = 0; n < count; ++n) {
    // Mostly the page's own codes, so that long stretches are the loop's.
    codes += random.Next(3) != 0 ? (random.Next(4) == 0 ? "41," : "d6d0,") : kPieces[random.Next(std::size(kPieces))];
  }
  return codes;
}

constexpr Encoding kByteEncodings[] = {Encoding::kGbk, Encoding::kGb18030, Encoding::kBig5, Encoding::kUtf8};

TEST(HexCharsReader, ReadsAsTheScalarReader) {
  Random random;
  std::vector<std::string> texts;
  for (int k = 0; k < 40; ++k) texts.push_back(RandomCodes(random, 1 + random.Next(600)));
  // A run of digits across the loop's windows: too long to be a code.
  texts.push_back(std::string(300, 'd') + ",d6d0," + std::string(20, '0') + ",41,");
  for (const std::string& codes : texts) {
    for (Encoding from : kByteEncodings) {
      for (Encoding to : {from, Encoding::kUtf8, Encoding::kGbk}) {
        for (OnBadCode onBad : {OnBadCode::kStop, OnBadCode::kReplace, OnBadCode::kSkip}) {
          for (std::size_t blockSize : {std::size_t{7}, std::size_t{70}, std::size_t{1000}, codes.size() + 1}) {
            ExpectSameReading(codes, from, to, onBad, blockSize);
          }
        }
      }
    }
  }
}

// A code the loop leaves to the scalar reader, at every offset of its 64-byte windows,
// among good codes, with the good codes after it read by the loop again.
TEST(HexCharsReader, LeavesWhatItDoesNotReadAtEveryOffset) {
  const char* const left[] = {"d6,", "0x41,", "000000041,", "f09f9880,", "x0,", "0X", "d6d0"};
  for (const char* code : left) {
    for (std::size_t offset = 0; offset < 140; ++offset) {
      std::string codes = std::string(offset, ' ');
      for (int k = 0; k < 40; ++k) codes += "d6d0,";
      codes.insert(offset, code);
      for (OnBadCode onBad : {OnBadCode::kStop, OnBadCode::kReplace}) {
        for (std::size_t blockSize : {std::size_t{64}, std::size_t{100}, codes.size() + 1}) {
          ExpectSameReading(codes, Encoding::kGbk, Encoding::kGbk, onBad, blockSize);
          ExpectSameReading(codes, Encoding::kGbk, Encoding::kUtf8, onBad, blockSize);
        }
      }
    }
  }
}

// A block of more than the megabyte the loop takes at a time: good codes across the
// megabyte's end, then codes it leaves among good ones.
TEST(HexCharsReader, ReadsBlocksOfSeveralPieces) {
  std::string codes;
  while (codes.size() < (std::size_t{1} << 20) + 1000) codes += "d6d0,41,";
  codes += "cec4,d6,0x41,";
  while (codes.size() < (std::size_t{3} << 19)) codes += "e4,d6d0,a1a1,";
  for (OnBadCode onBad : {OnBadCode::kStop, OnBadCode::kReplace}) {
    ExpectSameReading(codes, Encoding::kGbk, Encoding::kGbk, onBad, codes.size() + 1);
    ExpectSameReading(codes, Encoding::kGbk, Encoding::kUtf8, onBad, codes.size() + 1);
  }
}

TEST(HexCharsReader, ReadsThePagesForm) {
  std::string codes;
  for (int k = 0; k < 30; ++k) codes += "d6d0,cec4,41,80,a,";
  std::string expected;
  for (int k = 0; k < 30; ++k) expected += "\xe4\xb8\xad\xe6\x96\x87" "A\xe2\x82\xac\n";
  const Reading r = ReadInBlocks(codes, Encoding::kGbk, Encoding::kUtf8, OnBadCode::kStop, codes.size(), true, true);
  EXPECT_EQ(r.text, expected);
  EXPECT_TRUE(r.bad.empty());
  ASSERT_EQ(r.starts.size(), 150u);
  EXPECT_EQ(r.starts[6], (CodeStart{14, 23}));  // the second 文
}

}  // namespace
