// The code reader on any codes text, read whole and in blocks, with its fast loop and
// without.
//
// Input: byte 0 picks the encoding (bits 0-2), the radix (bits 3-4), the unit (bits
// 5-6) and whether bad codes stop the reading (bit 7); byte 1 the block size and the
// separator (none, "," or one with digits); the rest is the codes text.
// Properties:
// - the reader takes every byte (or stops at a bad code with kStop), and every bad code
//   it reports lies inside the text, after the one before it, with its index;
// - read in blocks of any size, it gives the same text and the same bad codes at the
//   same places as read whole, and so does its scalar loop alone;
// - the text it writes is valid utf-8.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "engine/encoding.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Result {
  std::string text;
  std::vector<BadCode> bad;
};

Result ReadInBlocks(const std::string& codes, const CodeReading& reading, OnBadCode onBad, std::size_t blockSize) {
  CodesToText reader(reading, Encoding::kUtf8, onBad);
  Result r;
  std::string pending;
  for (std::size_t at = 0;;) {
    const std::size_t n = std::min(blockSize, codes.size() - at);
    pending.append(codes, at, n);
    at += n;
    const bool last = at == codes.size();
    const std::size_t taken = reader.Append(pending, last, r.text, r.bad);
    FUZZ_CHECK(taken <= pending.size());
    FUZZ_CHECK(!last || taken == pending.size() || reader.Stopped());
    pending.erase(0, taken);
    if (last || reader.Stopped()) break;
  }
  return r;
}

bool Same(const Result& a, const Result& b) {
  if (a.text != b.text || a.bad.size() != b.bad.size()) return false;
  for (std::size_t k = 0; k < a.bad.size(); ++k) {
    if (a.bad[k].kind != b.bad[k].kind || a.bad[k].index != b.bad[k].index || a.bad[k].offset != b.bad[k].offset ||
        a.bad[k].length != b.bad[k].length)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static constexpr int kRadices[] = {2, 8, 10, 16};
  static constexpr CodeUnit kUnits[] = {CodeUnit::kChar, CodeUnit::kByte, CodeUnit::kUnit, CodeUnit::kByte};
  static const char* const kSeparators[] = {"", ",", "01", "x"};
  CodeReading reading;
  reading.encoding = kEncodings[(data[0] & 7) % std::size(kEncodings)];
  reading.radix = kRadices[data[0] >> 3 & 3];
  reading.unit = kUnits[data[0] >> 5 & 3];
  reading.separator = kSeparators[data[1] & 3];
  const OnBadCode onBad = (data[0] & 0x80) != 0 ? OnBadCode::kStop : OnBadCode::kReplace;
  const std::size_t blockSize = 1 + (data[1] >> 2);
  const std::string codes(reinterpret_cast<const char*>(data + 2), size - 2);

  const Result whole = ReadInBlocks(codes, reading, onBad, codes.size() + 1);
  std::uint64_t lastIndex = 0, lastOffset = 0;
  for (const BadCode& b : whole.bad) {
    FUZZ_CHECK(b.index > lastIndex || (b.index == lastIndex && b.kind == BadCode::kCannotHold));
    FUZZ_CHECK(b.offset >= lastOffset && b.offset + b.length <= codes.size() && b.length > 0);
    lastIndex = b.index;
    lastOffset = b.offset;
  }
  FUZZ_CHECK(onBad != OnBadCode::kStop || whole.bad.size() <= 1);
  std::string checked;
  FUZZ_CHECK(!TextConverter(Encoding::kUtf8, Encoding::kUtf8).Append(whole.text, true, checked).bad);

  FUZZ_CHECK(Same(ReadInBlocks(codes, reading, onBad, blockSize), whole));
  codes_paths::g_fastPathsAllowed = false;
  const bool scalarAgrees = Same(ReadInBlocks(codes, reading, onBad, blockSize), whole) &&
                            Same(ReadInBlocks(codes, reading, onBad, codes.size() + 1), whole);
  codes_paths::g_fastPathsAllowed = true;
  FUZZ_CHECK(scalarAgrees);
  return 0;
}
