// The conversion settings and the character-code conversion.

#include "engine/engine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

std::string g_sharedText;
std::string g_separator = ",";
std::uint8_t g_codeRadix = 3;
std::uint8_t g_caseMode = 2;

namespace {

// Room for the longest radix text: a 32-bit value in binary.
constexpr std::size_t kMaxDigits = 32;

// Writes `value` in `radix` into [first, last), which the callers size for the value,
// and returns the end. Writes nothing for a radix outside 2 to 36, which std::to_chars
// does not take.
char* WriteRadixDigits(char* first, char* last, std::uint32_t value, int radix) {
  if (radix < 2 || radix > 36) return first;
  return std::to_chars(first, last, value, radix).ptr;
}

// The radix g_codeRadix names. The radio buttons set only 0 to 3; any other value
// names no radix, and its codes are written without digits.
int CodeRadix(std::uint8_t setting) {
  switch (setting) {
    case 0: return 2;
    case 1: return 8;
    case 2: return 10;
    case 3: return 16;
    default: return 0;
  }
}

// ---- Double-byte codes ---------------------------------------------------------------
//
// A double-byte code starts with a byte of 0x80 or above, so it lies in 0x8000..0xFFFF,
// where all codes have the same number of digits in a radix. That makes them cheap to
// write from a table: the code splits into a high part, code / Split, and a low part,
// code % Split, with Split a power of the radix. One compile-time table holds the texts
// of 0 to Split - 1 padded with zeros; the low part's text is its whole entry, the high
// part's the last HighDigits of its entry.

constexpr char kDigitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";

constexpr unsigned DigitCountOf(unsigned value, unsigned radix) {
  unsigned count = 1;
  for (; value >= radix; value /= radix) ++count;
  return count;
}

template <unsigned Radix, unsigned Split, unsigned HighDigits>
class PairDigits {
 public:
  static constexpr int kRadix = Radix;
  static constexpr unsigned kLowDigits = DigitCountOf(Split - 1, Radix);
  static constexpr unsigned kDigits = HighDigits + kLowDigits;

  // `code` lies in 0x8000..0xFFFF.
  static char* Put(char* out, std::uint32_t code) {
    std::memcpy(out, kTable[code / Split].data() + kLowDigits - HighDigits, HighDigits);
    std::memcpy(out + HighDigits, kTable[code % Split].data(), kLowDigits);
    return out + kDigits;
  }

 private:
  // Split is a power of the radix (only then has Split one digit more than Split - 1),
  // and the high part of every code from 0x8000 to 0xFFFF has HighDigits digits.
  static_assert(DigitCountOf(Split, Radix) == kLowDigits + 1);
  static_assert(DigitCountOf(0x8000 / Split, Radix) == HighDigits &&
                DigitCountOf(0xFFFF / Split, Radix) == HighDigits && HighDigits <= kLowDigits);

  using Entry = std::array<char, kLowDigits>;
  static constexpr std::array<Entry, Split> kTable = [] {
    std::array<Entry, Split> table{};
    for (unsigned value = 0; value < Split; ++value) {
      unsigned rest = value;
      for (unsigned i = kLowDigits; i-- > 0; rest /= Radix)
        table[value][i] = kDigitChars[rest % Radix];
    }
    return table;
  }();
};

using BinaryPairs = PairDigits<2, 256, 8>;         // 16 digits: lead byte, trail byte
using OctalPairs = PairDigits<8, 512, 3>;          // 6 digits
using DecimalPairs = PairDigits<10, 1000, 2>;      // 5 digits
using HexadecimalPairs = PairDigits<16, 256, 2>;   // 4 digits: lead byte, trail byte

// For a g_codeRadix that names no radix.
struct NoDigits {
  static constexpr int kRadix = 0;
  static constexpr unsigned kDigits = 0;
  static char* Put(char* out, std::uint32_t) { return out; }
};

// ---- Single-byte codes and the separator ---------------------------------------------
//
// Most codes are single bytes. So the texts of the 128 single-byte codes, with a short
// separator already after them, are made once per conversion, each in a fixed slot: the
// loop copies a whole slot, which compiles to one wide store instead of a call to
// memcpy, and advances by the text's real length. Those copies run past the end of the
// text written so far, which is why the result keeps kSlack spare bytes.

constexpr std::size_t kSlot = 16;
constexpr std::size_t kSlack = kSlot;
// The longest single-byte code (7 binary digits) and a short separator fit in one slot.
constexpr std::size_t kMaxShortSeparator = kSlot - 8;
constexpr unsigned kSingleByteCodes = 0x80;

class SingleByteCodes {
 public:
  SingleByteCodes(int radix, std::string_view separator)
      : separator_(separator), shortSeparator_(separator.size() <= kMaxShortSeparator) {
    if (shortSeparator_) std::copy(separator.begin(), separator.end(), separatorSlot_.begin());
    for (unsigned code = 0; code < kSingleByteCodes; ++code) {
      auto& slot = slots_[code];
      char* end = WriteRadixDigits(slot.data(), slot.data() + slot.size(), code, radix);
      if (shortSeparator_) end = std::copy(separator.begin(), separator.end(), end);
      sizes_[code] = static_cast<std::uint8_t>(end - slot.data());
    }
  }

  // The code of `code` (below 0x80) and its separator.
  char* PutCode(char* out, unsigned code) const {
    std::memcpy(out, slots_[code].data(), kSlot);
    out += sizes_[code];
    return shortSeparator_ ? out : PutLongSeparator(out);
  }

  char* PutSeparator(char* out) const {
    if (!shortSeparator_) return PutLongSeparator(out);
    std::memcpy(out, separatorSlot_.data(), kSlot);
    return out + separator_.size();
  }

 private:
  char* PutLongSeparator(char* out) const {
    std::memcpy(out, separator_.data(), separator_.size());
    return out + separator_.size();
  }

  std::string_view separator_;
  bool shortSeparator_;
  std::array<char, kSlot> separatorSlot_{};
  std::array<std::array<char, kSlot>, kSingleByteCodes> slots_{};
  std::array<std::uint8_t, kSingleByteCodes> sizes_{};
};

// ---- The conversion ------------------------------------------------------------------

// How much room the codes of `inputSize` bytes can take, spare bytes included. Per
// input byte, room for the longest single-byte code and a separator, which also holds
// half of the longest double-byte code and of its separator; on top, room for a lead
// byte at the very end, whose double-byte code has no trail byte to share its cost.
std::size_t ResultBound(std::size_t inputSize, std::size_t singleDigits,
                        std::size_t doubleDigits, std::size_t separatorSize) {
  const std::size_t perByte = std::max(singleDigits, (doubleDigits + 1) / 2) + separatorSize;
  const std::size_t fixed = doubleDigits + kSlack;
  // On 32-bit Windows a long separator can push the size past what size_t holds.
  if (perByte != 0 && inputSize > (std::string().max_size() - fixed) / perByte)
    throw std::length_error("CharsToCodes: result too long");
  return inputSize * perByte + fixed;
}

template <class Pairs>
std::string CodesOf(const std::string& input, std::string_view separator) {
  const SingleByteCodes singles(Pairs::kRadix, separator);
  const std::size_t singleDigits =
      Pairs::kRadix == 0 ? 0 : DigitCountOf(kSingleByteCodes - 1, Pairs::kRadix);

  // Sized once for the longest result, written in place, then cut to what was written.
  std::string result(ResultBound(input.size(), singleDigits, Pairs::kDigits, separator.size()),
                     '\0');
  char* out = result.data();
  // c_str() so that bytes[size] is the terminating zero (see below).
  const auto* bytes = reinterpret_cast<const unsigned char*>(input.c_str());
  const std::size_t size = input.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] < 0x80) {
      out = singles.PutCode(out, bytes[i]);
    } else {
      // A lead byte takes the byte after it, whatever that is: there is no check that
      // the pair is a character of the code page. A lead byte at the very end takes
      // the terminating zero, so its code is lead * 256.
      out = Pairs::Put(out, static_cast<std::uint32_t>(bytes[i]) << 8 | bytes[i + 1]);
      out = singles.PutSeparator(out);
      ++i;
    }
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace

std::string RadixText(std::uint32_t value, int radix) {
  char digits[kMaxDigits];
  return std::string(digits, WriteRadixDigits(digits, digits + kMaxDigits, value, radix));
}

std::string FormatCode(int code, bool doubleByte) {
  const std::uint32_t value = static_cast<std::uint32_t>(code) & (doubleByte ? 0xFFFFu : 0xFFu);
  return RadixText(value, CodeRadix(g_codeRadix));
}

std::string CharsToCodes(const std::string& input) {
  switch (CodeRadix(g_codeRadix)) {
    case 2: return CodesOf<BinaryPairs>(input, g_separator);
    case 8: return CodesOf<OctalPairs>(input, g_separator);
    case 10: return CodesOf<DecimalPairs>(input, g_separator);
    case 16: return CodesOf<HexadecimalPairs>(input, g_separator);
    default: return CodesOf<NoDigits>(input, g_separator);
  }
}
