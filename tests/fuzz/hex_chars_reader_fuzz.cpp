// Hexadecimal codes, one code a character, on any codes text: the fast loop
// (fast_codes::ReadHexChars) beside the scalar reader.
//
// Input: byte 0 picks the codes' encoding (bits 0-1: gbk, gb18030, big5, utf-8), the
// text's (bits 2-3: the same, utf-8, gbk, gb18030), what a bad code does (bits 4-5:
// stop, replace, skip, stop) and whether the character starts are asked for (bit 6);
// byte 1 the block size (1 to 256) and byte 2 how often the codes are repeated (1 to
// 8 times, to run over many of the loop's windows); the rest is the codes text.
// Properties: whole and in blocks of the size the input picks, the fast loop gives the
// scalar reader's text, bad codes (kind, index, place, length, character), character
// starts, and takes as much of each block.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Result {
  std::string text;
  std::vector<BadCode> bad;
  std::vector<CodeStart> starts;
  std::vector<std::size_t> taken;
};

Result ReadInBlocks(const std::string& codes, Encoding from, Encoding to, OnBadCode onBad, std::size_t blockSize,
                    bool withStarts) {
  CodesToText reader({from, 16, "", CodeUnit::kChar}, to, onBad);
  Result r;
  std::string pending;
  for (std::size_t at = 0;;) {
    const std::size_t n = std::min(blockSize, codes.size() - at);
    pending.append(codes, at, n);
    at += n;
    const bool last = at == codes.size();
    const std::size_t taken = reader.Append(pending, last, r.text, r.bad, withStarts ? &r.starts : nullptr);
    FUZZ_CHECK(taken <= pending.size());
    r.taken.push_back(taken);
    pending.erase(0, taken);
    if (last || reader.Stopped()) break;
  }
  return r;
}

bool Same(const Result& a, const Result& b) {
  if (a.text != b.text || a.bad.size() != b.bad.size() || a.taken != b.taken || a.starts != b.starts) return false;
  for (std::size_t k = 0; k < a.bad.size(); ++k) {
    if (a.bad[k].kind != b.bad[k].kind || a.bad[k].index != b.bad[k].index || a.bad[k].offset != b.bad[k].offset ||
        a.bad[k].length != b.bad[k].length || a.bad[k].ch != b.bad[k].ch)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  static constexpr Encoding kFrom[] = {Encoding::kGbk, Encoding::kGb18030, Encoding::kBig5, Encoding::kUtf8};
  static constexpr OnBadCode kOnBad[] = {OnBadCode::kStop, OnBadCode::kReplace, OnBadCode::kSkip, OnBadCode::kStop};
  const Encoding from = kFrom[data[0] & 3];
  const Encoding toChoices[] = {from, Encoding::kUtf8, Encoding::kGbk, Encoding::kGb18030};
  const Encoding to = toChoices[data[0] >> 2 & 3];
  const OnBadCode onBad = kOnBad[data[0] >> 4 & 3];
  const bool withStarts = (data[0] & 0x40) != 0;
  const std::size_t blockSize = 1 + std::size_t{data[1]};
  const std::string once(reinterpret_cast<const char*>(data + 3), size - 3);
  std::string codes;
  for (unsigned k = 0; k <= (data[2] & 7u); ++k) codes += once;

  for (std::size_t blocks : {codes.size() + 1, blockSize}) {
    const Result fast = ReadInBlocks(codes, from, to, onBad, blocks, withStarts);
    codes_paths::g_fastPathsAllowed = false;
    const Result scalar = ReadInBlocks(codes, from, to, onBad, blocks, withStarts);
    codes_paths::g_fastPathsAllowed = true;
    FUZZ_CHECK(Same(fast, scalar));
  }
  return 0;
}
