// Text to codes in every encoding: the scalar loop that the tests hold every faster
// path to (tests/engine/codes_test.cpp), and the named styles.
//
// One loop per pair of encodings (the text's and the codes'), instantiated from the
// templates of engine/encoding_chars.h: read a character, take its bytes in the codes'
// encoding (the same bytes when both are one encoding), write its code or codes.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "engine/codes.h"
#include "engine/encoding_chars.h"
#include "engine/engine.h"
#include "engine/code_writer.h"
#include "engine/fast_codes.h"
#include "engine/string_resize.h"

namespace {

constexpr unsigned DigitCount(std::uint64_t value, unsigned radix) {
  unsigned count = 1;
  for (; value >= radix; value /= radix) ++count;
  return count;
}

// The width `pad` gives a code of `bytes` bytes, by radix 2, 8, 10, 16.
constexpr std::array<std::array<std::uint8_t, 5>, 17> kPadWidths = [] {
  std::array<std::array<std::uint8_t, 5>, 17> widths{};
  for (unsigned radix : {2u, 8u, 10u, 16u})
    for (unsigned bytes = 1; bytes <= 4; ++bytes)
      widths[radix][bytes] = static_cast<std::uint8_t>(DigitCount((std::uint64_t{1} << (8 * bytes)) - 1, radix));
  return widths;
}();
static_assert(kPadWidths[16][2] == 4 && kPadWidths[10][2] == 5 && kPadWidths[8][1] == 3 && kPadWidths[2][4] == 32);

// Writes codes as a format says.
class CodeText {
 public:
  explicit CodeText(const CodeFormat& format) : format_(format) {}

  // Each byte its own code: one code a byte, or a unit in an encoding of bytes.
  bool PerByte() const {
    return format_.unit == CodeUnit::kByte ||
           (format_.unit == CodeUnit::kUnit && format_.encoding != Encoding::kUtf16Le &&
            format_.encoding != Encoding::kUtf16Be && format_.encoding != Encoding::kUnicode);
  }

  // One code of the number `value`, which stands for `bytes` bytes (its width with
  // `pad`).
  void Put(std::uint32_t value, unsigned bytes, std::string& out) const {
    char digits[40];
    const int radix = format_.radix;
    char* end = std::to_chars(digits, digits + sizeof digits, value, radix).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    out += format_.prefix;
    if (format_.pad) {
      const std::size_t width = kPadWidths[static_cast<unsigned>(radix)][bytes];
      if (width > count) out.append(width - count, '0');
    }
    if (format_.upper) {
      for (char* d = digits; d != end; ++d)
        if (*d >= 'a') *d = static_cast<char>(*d - 'a' + 'A');
    }
    out.append(digits, count);
    out += format_.separator;
  }

  // The codes of one character, whose bytes in the codes' encoding are `bytes`.
  void PutChar(char32_t ch, const unsigned char* bytes, std::size_t size, std::string& out) const {
    const Encoding e = format_.encoding;
    if (e == Encoding::kUnicode && format_.unit != CodeUnit::kByte) {
      // In unicode the width is that of U+FFFF at least.
      Put(ch, 2, out);
      return;
    }
    if (format_.unit == CodeUnit::kChar) {
      std::uint32_t value = 0;
      for (std::size_t k = 0; k < size; ++k) value = value << 8 | bytes[k];
      Put(value, static_cast<unsigned>(size), out);
    } else if (PerByte()) {
      for (std::size_t k = 0; k < size; ++k) Put(bytes[k], 1, out);
    } else {
      // UTF-16 units, each as its bytes stand.
      for (std::size_t k = 0; k < size; k += 2) Put(std::uint32_t{bytes[k]} << 8 | bytes[k + 1], 2, out);
    }
  }

 private:
  const CodeFormat& format_;
};

// Where each character's codes start, when the caller asks.
struct Starts {
  std::vector<CodeStart>* starts;
  std::uint64_t textOffset;   // of the block in the whole text
  std::uint64_t codesOffset;  // of codes[codesBase] in all the codes written
  std::size_t codesBase;

  void Note(std::size_t i, const std::string& codes) const {
    if (starts != nullptr) starts->push_back({textOffset + i, codesOffset + (codes.size() - codesBase)});
  }
};

// The gbk rule on raw bytes: a byte of 0x80 or above and the byte after it are one
// code, whatever that byte is; a lead byte at the very end pairs with 0.
CodesProgress AppendGbkPairs(std::string_view block, bool last, const CodeText& writer, const Starts& starts,
                             std::string& codes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t size = block.size();
  std::size_t i = 0;
  if (writer.PerByte()) {
    for (; i < size; ++i) {
      starts.Note(i, codes);
      writer.Put(bytes[i], 1, codes);
    }
    return {i, std::nullopt};
  }
  while (i < size) {
    if (i + 1 < size || last || bytes[i] < 0x80) starts.Note(i, codes);
    if (bytes[i] < 0x80) {
      writer.PutChar(bytes[i], bytes + i, 1, codes);
      ++i;
    } else if (i + 1 < size) {
      writer.PutChar(0, bytes + i, 2, codes);
      i += 2;
    } else if (last) {
      const unsigned char pair[2] = {bytes[i], 0};
      writer.PutChar(0, pair, 2, codes);
      ++i;
    } else {
      break;
    }
  }
  return {i, std::nullopt};
}

template <Encoding From, Encoding To>
CodesProgress AppendCodesOf(std::string_view block, bool last, std::uint64_t offset, const CodeText& writer,
                            const Starts& starts, std::string& codes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t size = block.size();
  std::size_t i = 0;
  while (i < size) {
    const CharRead r = encoding_chars::Read<From>(bytes + i, size - i);
    if (r.status == ReadStatus::kIncomplete) {
      if (!last) break;
      return {i, BadText{BadText::kIncomplete, offset + i, static_cast<std::uint8_t>(size - i), 0}};
    }
    if (r.status == ReadStatus::kNotAChar) return {i, BadText{BadText::kNotAChar, offset + i, r.length, 0}};
    if constexpr (From == To) {
      starts.Note(i, codes);
      writer.PutChar(r.ch, bytes + i, r.length, codes);
    } else {
      unsigned char out[kMaxCharBytes];
      const std::size_t n = encoding_chars::Write<To>(r.ch, out);
      if (n == 0) return {i, BadText{BadText::kCannotHold, offset + i, r.length, r.ch}};
      starts.Note(i, codes);
      writer.PutChar(r.ch, out, n, codes);
    }
    i += r.length;
  }
  return {i, std::nullopt};
}

}  // namespace

namespace {

// The input is written this much at a time by the page's writer, which bounds what the
// codes' storage grows by before it is cut to their size.
constexpr std::size_t kPagePiece = std::size_t{1} << 20;

// Appends to `codes` the page's codes of the characters of `gbk` that start in
// [from, to), `from` being a character boundary, with the page's writer: a lead byte at
// to - 1 pairs with the byte at `to`, or with 0 at the end of `gbk`.
template <class Writer>
void AppendPageCodes(const Writer& writer, std::string_view gbk, std::size_t from, std::size_t to,
                     std::string& codes) {
  for (std::size_t i = from; i < to;) {
    const std::size_t pieceEnd = std::min(to, i + kPagePiece);
    // The bound costs nothing to know; where a long separator makes it large, the exact
    // size (which refuses codes beyond kMaxResultSize, as CharsToCodes does).
    std::size_t room = writer.Bound(pieceEnd - i);
    if (room > 16 * kPagePiece) room = writer.SizeOf(gbk, i, pieceEnd);
    const std::size_t start = codes.size();
    ResizeForOverwrite(codes, start + room + char_codes::kSlack);
    char* const out = codes.data() + start;
    codes.resize(start + static_cast<std::size_t>(writer.Write(gbk, i, pieceEnd, out) - out));
  }
}

}  // namespace

// The codes of the characters of a gbk text made from another encoding, with the page's
// writer. The page pairs every byte of 0x80 or above with the next, but here 0x80 at
// the start of a character is "€", a character of one byte: the text is cut there, and
// the euro's code written by itself. A byte 0x80 starts a character where the bytes of
// 0x80 or above before it, back to the last byte below 0x80 or to a place known to start
// one, are even in number. After any 0x80 a character starts (a trail ends one, and "€"
// is one), so each byte is looked at twice at most.
void TextToCodes::AppendGbkCharacters(std::string_view gbk, std::string& codes) {
  const CodeText euro(format_);
  char_codes::WithCodeWriter(format_.radix, format_.separator, [&](const auto& writer) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
    std::size_t from = 0;   // where the codes not yet written start
    std::size_t known = 0;  // a character boundary
    for (std::size_t at = 0;; ++at) {
      const void* found = std::memchr(bytes + at, 0x80, gbk.size() - at);
      if (found == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
      std::size_t run = 0;
      while (at - run > known && bytes[at - run - 1] >= 0x80) ++run;
      known = at + 1;
      if (run % 2 != 0) continue;
      // The bytes before the euro end a character there.
      AppendPageCodes(writer, gbk, from, at, codes);
      euro.Put(0x80, 1, codes);
      from = at + 1;
    }
    AppendPageCodes(writer, gbk, from, gbk.size(), codes);
  });
}

TextToCodes::TextToCodes(Encoding from, CodeFormat format) : from_(from), format_(std::move(format)) {}

CodesProgress TextToCodes::Append(std::string_view block, bool last, std::string& codes,
                                  std::vector<CodeStart>* starts) {
  const std::size_t codesBase = codes.size();
  const CodesProgress progress = AppendBlock(block, last, codes, starts);
  codesWritten_ += codes.size() - codesBase;
  return progress;
}

CodesProgress TextToCodes::AppendBlock(std::string_view block, bool last, std::string& codes,
                                       std::vector<CodeStart>* starts) {
  const CodeText writer(format_);
  const Starts noted{starts, offset_, codesWritten_, codes.size()};
  CodesProgress progress;
  // (Where the codes start is known from the scalar loops only.)
  const bool pagesForm = format_.encoding == Encoding::kGbk && format_.unit == CodeUnit::kChar &&
                         format_.prefix.empty() && !format_.pad && !format_.upper && starts == nullptr;
  if (pagesForm) {
    // The character-code page's own form: its writer, on the text's gbk bytes.
    CodesProgress done;
    if (from_ == Encoding::kGbk) {
      // A lead byte at the block's end waits for its trail; from the last byte below
      // 0x80 on, the bytes pair up.
      done.read = block.size();
      if (!last) {
        std::size_t run = 0;
        while (run < block.size() && static_cast<unsigned char>(block[block.size() - 1 - run]) >= 0x80) ++run;
        if (run % 2 != 0) --done.read;
      }
      char_codes::WithCodeWriter(format_.radix, format_.separator, [&](const auto& writer) {
        AppendPageCodes(writer, block, 0, done.read, codes);
      });
    } else {
      // The text made gbk: UTF-8 a block at a time as far as it can (fast_codes.h), the
      // rest by the converter, whose places are counted from where it starts.
      gbkText_.clear();
      std::size_t fast = 0;
      if (codes_paths::g_fastPathsAllowed && from_ == Encoding::kUtf8) fast = fast_codes::AppendGbkText(block, gbkText_);
      done = TextConverter(from_, Encoding::kGbk).Append(block.substr(fast), last, gbkText_);
      done.read += fast;
      if (done.bad) done.bad->offset += offset_ + fast;
      AppendGbkCharacters(gbkText_, codes);
    }
    offset_ += done.read;
    return done;
  }
  if (from_ == Encoding::kGbk && format_.encoding == Encoding::kGbk) {
    progress = AppendGbkPairs(block, last, writer, noted, codes);
  } else {
    // First the blocks a faster path takes (fast_codes.h), then the scalar loop the
    // rest: UTF-8 to its own codes in hexadecimal or binary, and UTF-8 or GB18030 text
    // to GB18030 codes.
    std::size_t fast = 0;
    const bool plain = codes_paths::g_fastPathsAllowed && starts == nullptr && format_.unit == CodeUnit::kChar &&
                       format_.prefix.empty() && !format_.pad && !format_.upper;
    if (plain && from_ == Encoding::kUtf8 && format_.encoding == Encoding::kUtf8) {
      fast = fast_codes::AppendUtf8Codes(block, format_.radix, format_.separator, codes);
    } else if (plain && from_ == Encoding::kUtf8 && format_.encoding == Encoding::kGb18030) {
      fast = fast_codes::AppendGb18030CodesOfUtf8(block, format_.radix, format_.separator, codes, gbkText_);
    } else if (plain && from_ == Encoding::kGb18030 && format_.encoding == Encoding::kGb18030) {
      fast = fast_codes::AppendGb18030Codes(block, format_.radix, format_.separator, codes);
    }
    progress = encoding_chars::WithEncoding(from_, [&](auto from) {
      return encoding_chars::WithEncoding(format_.encoding, [&](auto to) {
        return AppendCodesOf<from.value, to.value>(block.substr(fast), last, offset_ + fast, writer, noted, codes);
      });
    });
    progress.read += fast;
  }
  offset_ += progress.read;
  return progress;
}

// ---- Named styles ----------------------------------------------------------------------

namespace {

constexpr const char* kStyleNames[] = {"plain", "c", "escape", "url", "u+", "java", "html"};

}  // namespace

std::string_view CodeStyleName(CodeStyle style) { return kStyleNames[static_cast<unsigned>(style)]; }

std::optional<CodeStyle> FindCodeStyle(std::string_view name) {
  for (CodeStyle style : kCodeStyles)
    if (name == CodeStyleName(style)) return style;
  return std::nullopt;
}

namespace {

// What each style writes, beside its name (kStyleNames): codes of the given encoding
// unless it names one.
struct StyleForm {
  std::optional<Encoding> encoding;
  CodeUnit unit;
  const char* prefix;
  const char* separator;
  bool pad;
  bool upper;
};

constexpr StyleForm kStyleForms[] = {
    {std::nullopt, CodeUnit::kChar, "", ",", false, false},            // plain
    {std::nullopt, CodeUnit::kByte, "0x", ", ", true, false},          // c
    {std::nullopt, CodeUnit::kByte, "\\x", "", true, false},           // escape
    {std::nullopt, CodeUnit::kByte, "%", "", true, true},              // url
    {Encoding::kUnicode, CodeUnit::kChar, "U+", " ", true, true},      // u+
    {Encoding::kUtf16Be, CodeUnit::kUnit, "\\u", "", true, false},     // java
    {Encoding::kUnicode, CodeUnit::kChar, "&#x", ";", false, false},   // html
};
static_assert(std::size(kStyleForms) == std::size(kCodeStyles));

}  // namespace

CodeFormat StyleFormat(CodeStyle style, Encoding encoding, int radix) {
  const StyleForm& form = kStyleForms[static_cast<unsigned>(style)];
  // HTML writes decimal references with "&#".
  const char* prefix = style == CodeStyle::kHtml && radix != 16 ? "&#" : form.prefix;
  return CodeFormat{form.encoding.value_or(encoding), radix, std::string(form.separator), form.unit, form.upper,
                    std::string(prefix), form.pad};
}
