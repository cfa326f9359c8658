// The generated tables of the double-byte encodings (engine/encoding_tables.cpp, made by
// engine/tables/make-encoding-tables). Only engine/encoding.cpp reads them.
#pragma once

#include <cstdint>

namespace encoding_tables {

// Lead bytes 0x81 to 0xFE.
inline constexpr unsigned kLeads = 126;
// GBK and GB18030 trail bytes: 0x40 to 0x7E and 0x80 to 0xFE.
inline constexpr unsigned kGbTrails = 190;
// Big5 trail bytes: 0x40 to 0x7E and 0xA1 to 0xFE.
inline constexpr unsigned kBig5Trails = 157;

// The code point of each two-byte code, 0 where it is no character.
extern const std::uint16_t kGbkPairs[kLeads * kGbTrails];
extern const std::uint16_t kGb18030Pairs[kLeads * kGbTrails];
extern const std::uint16_t kBig5Pairs[kLeads * kBig5Trails];

// A run of GB18030 four-byte codes in the BMP whose pointers and code points go up
// together. The pointer of b1 b2 b3 b4 is (b1 - 0x81) * 12600 + (b2 - 0x30) * 1260 +
// (b3 - 0x81) * 10 + (b4 - 0x30); the BMP has the pointers 0 to 39419.
struct FourByteRange {
  std::uint32_t pointer;
  std::uint32_t codePoint;
};
inline constexpr std::uint32_t kBmpPointers = 39420;
// Sorted by pointer, and by code point.
extern const FourByteRange kGb18030FourByPointer[];
extern const unsigned kGb18030FourByPointerCount;
extern const FourByteRange kGb18030FourByCodePoint[];
extern const unsigned kGb18030FourByCodePointCount;

// The characters of code page 950 that have two codes, with the code Windows writes.
struct PreferredCode {
  std::uint16_t codePoint;
  std::uint16_t code;
};
extern const PreferredCode kBig5Preferred[];
extern const unsigned kBig5PreferredCount;

}  // namespace encoding_tables
