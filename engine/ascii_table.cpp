// The rows of the ASCII table and the rule for its code filter.

#include "engine/decimal_reading.h"
#include "engine/engine.h"

namespace {

constexpr int kTableSize = 128;  // the codes 0 to 127

}  // namespace

TableRowTexts TableRow(int c) {
  const auto byte = static_cast<std::uint32_t>(c) & 0xFF;
  // Code 0 has no character to show: a text never holds a zero byte.
  std::string character = byte == 0 ? std::string() : std::string(1, static_cast<char>(byte));
  return {std::move(character), RadixText(static_cast<std::uint32_t>(c), 2),
          RadixText(byte, 8), RadixText(byte, 10), RadixText(byte, 16)};
}

std::vector<TableRowTexts> TableRows(int filter) {
  std::vector<TableRowTexts> rows;
  if (filter == 0) {
    rows.reserve(kTableSize);
    for (int c = 0; c < kTableSize; ++c) rows.push_back(TableRow(c));
  } else if (filter > 0 && filter < kTableSize) {
    rows.push_back(TableRow(filter));
  }
  return rows;
}

std::optional<int> CheckCodeFilter(const std::string& t) {
  const int value = engine_detail::ReadIntLikeAtoi(t);
  // Taken as unsigned, a negative value lies above 127 too.
  if (static_cast<unsigned>(value) >= kTableSize) return std::nullopt;
  // 0 stands for the whole table, so only the texts that plainly mean it may give it;
  // "00", " 0", "-0" or "a" read as 0 too, but are refused.
  if (value == 0 && !(t.empty() || t == "0")) return std::nullopt;
  return value;
}
