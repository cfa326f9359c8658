// Prints what the engine's gbk, gb18030 and big5 make of every code and character, for
// engine/tables/make-encoding-tables --engine, which compares it with the tables made
// from their sources (the test engine.encoding_sources):
//
//   NAME decode HEX U+CODEPOINT|-    every one- and two-byte code, the gb18030 four-byte
//                                    codes of the BMP and the ends of the others
//   NAME encode U+CODEPOINT HEX|-    every code point (gbk and big5: of the BMP)

#include <cstdio>
#include <string>

#include "engine/encoding.h"

namespace {

void Decode(const char* name, Encoding e, const unsigned char* bytes, std::size_t size) {
  const CharRead r = ReadChar(e, bytes, size);
  std::printf("%s decode ", name);
  for (std::size_t k = 0; k < size; ++k) std::printf("%02x", bytes[k]);
  if (r.status == ReadStatus::kChar && r.length == size) {
    std::printf(" U+%04X\n", static_cast<unsigned>(r.ch));
  } else {
    std::printf(" -\n");
  }
}

void Encode(const char* name, Encoding e, char32_t ch) {
  unsigned char out[kMaxCharBytes];
  const std::size_t n = WriteChar(e, ch, out);
  std::printf("%s encode U+%04X ", name, static_cast<unsigned>(ch));
  if (n == 0) std::printf("-");
  for (std::size_t k = 0; k < n; ++k) std::printf("%02x", out[k]);
  std::printf("\n");
}

}  // namespace

int main() {
  const struct {
    const char* name;
    Encoding encoding;
  } encodings[] = {{"gbk", Encoding::kGbk}, {"gb18030", Encoding::kGb18030}, {"big5", Encoding::kBig5}};
  for (const auto& [name, e] : encodings) {
    const bool gb18030 = e == Encoding::kGb18030;
    for (unsigned b = 0; b <= 0xFF; ++b) {
      const unsigned char one[1] = {static_cast<unsigned char>(b)};
      Decode(name, e, one, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
      for (unsigned trail = 0; trail <= 0xFF; ++trail) {
        if (gb18030 && trail >= 0x30 && trail <= 0x39) continue;
        const unsigned char two[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
        Decode(name, e, two, 2);
      }
    }
    if (gb18030) {
      for (unsigned pointer = 0; pointer < 39425; ++pointer) {
        const unsigned char four[4] = {static_cast<unsigned char>(0x81 + pointer / 12600),
                                       static_cast<unsigned char>(0x30 + pointer / 1260 % 10),
                                       static_cast<unsigned char>(0x81 + pointer / 10 % 126),
                                       static_cast<unsigned char>(0x30 + pointer % 10)};
        Decode(name, e, four, 4);
      }
      for (const unsigned code : {0x90308130u, 0x95329031u, 0xE3329A35u, 0xE3329A36u, 0xFE39FE39u}) {
        const unsigned char four[4] = {static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                       static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
        Decode(name, e, four, 4);
      }
    }
    const char32_t last = gb18030 ? 0x10FFFF : 0x10000;
    for (char32_t ch = 0; ch <= last; ++ch) Encode(name, e, ch);
  }
  return 0;
}
