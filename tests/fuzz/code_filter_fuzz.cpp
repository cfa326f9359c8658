// The ASCII table's code filter and rows on any typed text (zero bytes dropped).
// Properties:
// - CheckCodeFilter accepts exactly what the reading rules allow: the text read as
//   atoi reads it (saturating) must lie in 0 to 127, and may read as 0 only when it is
//   "" or "0"; an accepted value lies in 0 to 127;
// - TableRows of an accepted filter has 128 rows (filter 0, row index = code) or the
//   one row of that code; any other filter gives no rows;
// - a row's columns are the character (empty for code 0) and the code in binary,
//   octal, decimal and hexadecimal, each reading back to the code.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::optional<int> ReferenceFilter(const std::string& text) {
  const int value = fuzz::ReferenceAtoi(text);
  if (value < 0 || value > 127) return std::nullopt;
  if (value == 0 && !(text.empty() || text == "0")) return std::nullopt;
  return value;
}

void CheckColumn(const std::string& column, int code, int radix) {
  int read = -1;
  const auto [end, error] =
      std::from_chars(column.data(), column.data() + column.size(), read, radix);
  FUZZ_CHECK(error == std::errc() && end == column.data() + column.size());
  FUZZ_CHECK(read == code);
  FUZZ_CHECK(column.size() == 1 || column[0] != '0');
}

void CheckRow(const TableRowTexts& row, int code) {
  FUZZ_CHECK(code == 0 ? row[0].empty() : row[0] == std::string(1, static_cast<char>(code)));
  CheckColumn(row[1], code, 2);
  CheckColumn(row[2], code, 8);
  CheckColumn(row[3], code, 10);
  CheckColumn(row[4], code, 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::TextOf(data, size);
  const std::optional<int> filter = CheckCodeFilter(text);
  FUZZ_CHECK(filter == ReferenceFilter(text));

  if (filter) {
    FUZZ_CHECK(*filter >= 0 && *filter <= 127);
    const std::vector<TableRowTexts> rows = TableRows(*filter);
    if (*filter == 0) {
      FUZZ_CHECK(rows.size() == 128);
      for (int code = 0; code < 128; ++code) CheckRow(rows[static_cast<std::size_t>(code)], code);
    } else {
      FUZZ_CHECK(rows.size() == 1);
      CheckRow(rows[0], *filter);
    }
  }

  // The rows of any int: only 0 to 127 have rows.
  if (size >= 4) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits = bits << 8 | data[i];
    const int any = static_cast<int>(bits);
    const std::size_t count = TableRows(any).size();
    FUZZ_CHECK(count == (any == 0 ? 128u : any > 0 && any < 128 ? 1u : 0u));
  }
  return 0;
}
