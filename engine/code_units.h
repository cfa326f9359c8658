// The tables of the SSSE3 and AVX2 code writers (code_kernels.inc): how the codes of a
// few bytes of the input are picked out of their digit cells with one byte shuffle.
//
// Those writers give every byte of a block of the input a cell: a few bytes holding the
// digits that byte's codes may need, followed by the separator. What a byte writes from
// its cell depends only on its kind:
// - a lead byte writes the first digits of its pair's code, and no separator;
// - its trail byte the rest of them, then the separator;
// - a single byte the last n digits of its cell, n its code's digit count, then the
//   separator.
// So the code of a double-byte character is the lead's part and then the trail's, and
// a lead at the end of a block is simply continued by the first byte of the next. A
// unit is the bytes whose cells fill 16 bytes; the kinds of its bytes, as one number,
// index a table of the shuffle that picks their output, packed, and its length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace char_codes {

// How a radix fills the cells: how many digits a cell holds, and how many of them a
// lead byte, a trail byte and (at most) a single byte write.
struct CellDigits {
  unsigned width;
  unsigned lead;
  unsigned trail;
  unsigned single;
};

// Hexadecimal: a pair's four digits are its lead's two and its trail's two.
inline constexpr CellDigits kHexadecimalCells{2, 2, 2, 2};
// Octal: the six digits of 0x8000..0xFFFF take 1 + 5 * 3 bits: the lead's seven high
// bits make the first three, the trail's byte and the lead's lowest bit the last three.
inline constexpr CellDigits kOctalCells{3, 3, 3, 3};
// Decimal: a lead's cell holds the first three of its pair's five digits, the trail's
// the last two.
inline constexpr CellDigits kDecimalCells{3, 3, 2, 3};
// Binary: a pair's sixteen digits are its lead's eight bits and its trail's eight.
inline constexpr CellDigits kBinaryCells{8, 8, 8, 7};

// The kinds a byte of a unit is numbered by: 0 a lead, 1 a trail, 1 + n a single byte
// whose code has n digits.
constexpr unsigned KindCount(const CellDigits& cells) { return 2 + cells.single; }

// The smallest cell that holds the digits and a separator of `separatorSize` bytes (at
// most 8): 4 bytes (the separator right after the digits), 8 or 16 (the separator in
// the cell's second half). 0 where none does.
constexpr unsigned CellSize(const CellDigits& cells, std::size_t separatorSize) {
  if (cells.width + separatorSize <= 4) return 4;
  if (cells.width <= 4 && separatorSize <= 4) return 8;
  if (cells.width <= 8 && separatorSize <= 8) return 16;
  return 0;
}

constexpr unsigned SeparatorOffset(const CellDigits& cells, unsigned cellSize) {
  return cellSize == 4 ? cells.width : cellSize / 2;
}

constexpr unsigned UnitBytes(unsigned cellSize) { return 16 / cellSize; }

constexpr unsigned UnitEntries(const CellDigits& cells, unsigned cellSize) {
  unsigned entries = 1;
  for (unsigned k = 0; k < UnitBytes(cellSize); ++k) entries *= KindCount(cells);
  return entries;
}

// For each number of a unit's kinds (the first byte's kind plus KindCount times the
// second's, and so on): the shuffle that packs their output (0x80, which gives a zero,
// past its end) and the output's length, at most 16. An entry takes 32 bytes, so that
// the writers make its offset in the multiplication that makes the number.
struct UnitEntry {
  std::array<std::uint8_t, 16> pick{};
  std::uint8_t size = 0;
  std::array<std::uint8_t, 15> unused{};
};
static_assert(sizeof(UnitEntry) == 32);

template <unsigned kEntries>
struct UnitTable {
  alignas(32) std::array<UnitEntry, kEntries> entries{};
};

template <CellDigits kCells, unsigned kCellSize, unsigned kSeparatorSize>
constexpr UnitTable<UnitEntries(kCells, kCellSize)> MakeUnitTable() {
  static_assert(kCellSize != 0 && kCells.width + kSeparatorSize <= kCellSize);
  constexpr unsigned kKinds = KindCount(kCells);
  constexpr unsigned kSeparatorAt = SeparatorOffset(kCells, kCellSize);
  UnitTable<UnitEntries(kCells, kCellSize)> table;
  for (unsigned entry = 0; entry < UnitEntries(kCells, kCellSize); ++entry) {
    auto& pick = table.entries[entry].pick;
    for (auto& index : pick) index = 0x80;
    unsigned size = 0;
    // Each byte writes at most its cell's size, so a unit at most 16 bytes; a table
    // that broke this would not compile.
    const auto put = [&](unsigned index) {
      if (size >= 16) throw "a unit's output is longer than 16 bytes";
      pick[size++] = static_cast<std::uint8_t>(index);
    };
    unsigned kinds = entry;
    for (unsigned byte = 0; byte < UnitBytes(kCellSize); ++byte, kinds /= kKinds) {
      const unsigned kind = kinds % kKinds;
      const unsigned cell = byte * kCellSize;
      unsigned first = 0;
      unsigned digits = kCells.lead;
      if (kind == 1) digits = kCells.trail;
      if (kind >= 2) {
        digits = kind - 1;
        first = kCells.width - digits;
      }
      for (unsigned d = 0; d < digits; ++d) put(cell + first + d);
      if (kind != 0)
        for (unsigned s = 0; s < kSeparatorSize; ++s) put(cell + kSeparatorAt + s);
    }
    table.entries[entry].size = static_cast<std::uint8_t>(size);
  }
  return table;
}

template <CellDigits kCells, unsigned kCellSize, unsigned kSeparatorSize>
inline constexpr auto kUnitTable = MakeUnitTable<kCells, kCellSize, kSeparatorSize>();

}  // namespace char_codes
