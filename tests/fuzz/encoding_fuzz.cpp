// The decoders of every encoding on any bytes, and the round trip of codes.
//
// Input: byte 0 picks the encoding of the bytes (bits 0-2) and of the codes (bits 3-5),
// byte 1 the radix (bits 0-1), the unit (bits 2-3), padding (bit 4), upper case (bit 5)
// and a style (bit 6, then byte 2 picks which); the rest is the text's bytes.
// Properties:
// - ReadChar always moves on (a character or a bad sequence of at least one byte, or an
//   incomplete one only at the end), and a character it reads is a scalar value that
//   writes back to exactly its bytes (in big5, one of the ten characters with two
//   codes writes the other);
// - converting the text to utf-8 block by block, split anywhere, gives what converting
//   it whole gives, and stops at the same place;
// - the codes of the text's characters, in any encoding, radix, unit and style, read
//   back to the characters that encoding holds.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "engine/encoding.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kRadices[] = {2, 8, 10, 16};
constexpr CodeUnit kUnits[] = {CodeUnit::kChar, CodeUnit::kByte, CodeUnit::kUnit, CodeUnit::kChar};

Encoding EncodingOf(unsigned bits) { return kEncodings[bits % std::size(kEncodings)]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const Encoding from = EncodingOf(data[0] & 7);
  const Encoding codesIn = EncodingOf(data[0] >> 3 & 7);
  const int radix = kRadices[data[1] & 3];
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());

  // Every place of the text, read in turn.
  std::u32string chars;
  for (std::size_t i = 0; i < text.size();) {
    const CharRead r = ReadChar(from, bytes + i, text.size() - i);
    if (r.status == ReadStatus::kIncomplete) {
      FUZZ_CHECK(text.size() - i < kMaxCharBytes);
      break;
    }
    FUZZ_CHECK(r.length >= 1 && r.length <= kMaxCharBytes && i + r.length <= text.size());
    if (r.status == ReadStatus::kChar) {
      FUZZ_CHECK(IsScalarValue(r.ch));
      unsigned char out[kMaxCharBytes];
      const std::size_t n = WriteChar(from, r.ch, out);
      FUZZ_CHECK(n != 0);
      const bool same = n == r.length && std::equal(out, out + n, bytes + i);
      if (!same) {
        FUZZ_CHECK(from == Encoding::kBig5);
        FUZZ_CHECK(ReadChar(from, out, n).ch == r.ch);
      }
      chars.push_back(r.ch);
    }
    i += r.length;
  }

  // Whole, and in blocks of a size the input picks.
  std::string whole;
  const TextProgress wholeProgress = TextConverter(from, Encoding::kUtf8).Append(text, true, whole);
  const std::size_t blockSize = 1 + data[2] % 7;
  TextConverter converter(from, Encoding::kUtf8);
  std::string pieces, pending;
  TextProgress last;
  for (std::size_t at = 0; at < text.size() || at == 0;) {
    const std::size_t n = std::min(blockSize, text.size() - at);
    pending.append(text, at, n);
    at += n;
    last = converter.Append(pending, at == text.size(), pieces);
    if (last.bad) break;
    pending.erase(0, last.read);
    if (at == text.size()) break;
  }
  FUZZ_CHECK(pieces == whole);
  FUZZ_CHECK(last.bad.has_value() == wholeProgress.bad.has_value());
  if (wholeProgress.bad) FUZZ_CHECK(last.bad->offset == wholeProgress.bad->offset);

  // The round trip of the characters the codes' encoding holds.
  std::string utf8;
  for (char32_t ch : chars) {
    unsigned char out[kMaxCharBytes];
    if (WriteChar(codesIn, ch, out) == 0) continue;
    utf8.append(reinterpret_cast<const char*>(out), WriteChar(Encoding::kUtf8, ch, out));
  }
  CodeFormat format;
  if ((data[1] & 0x40) != 0) {
    format = StyleFormat(kCodeStyles[data[2] % std::size(kCodeStyles)], codesIn, radix);
  } else {
    format.encoding = codesIn;
    format.radix = radix;
    format.unit = kUnits[data[1] >> 2 & 3];
    format.pad = (data[1] & 0x10) != 0;
    format.upper = (data[1] & 0x20) != 0;
    format.separator = (data[2] & 1) != 0 ? ", " : "x";
  }
  std::string codes;
  const CodesProgress p = TextToCodes(Encoding::kUtf8, format).Append(utf8, true, codes);
  FUZZ_CHECK(!p.bad && p.read == utf8.size());
  CodeReading reading{format.encoding, radix, format.separator, format.unit};
  if ((data[1] & 0x40) != 0) reading.separator.clear();
  std::string back;
  std::vector<BadCode> bad;
  CodesToText reader(reading, Encoding::kUtf8, OnBadCode::kStop);
  FUZZ_CHECK(reader.Append(codes, true, back, bad) == codes.size());
  FUZZ_CHECK(bad.empty());
  FUZZ_CHECK(back == utf8);
  return 0;
}
