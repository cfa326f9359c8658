// The program's text, character by character and as text files.
#include "engine/program_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/encoding_chars.h"

namespace {

using encoding_chars::IsGbDigit;
using encoding_chars::IsGbLead;

constexpr bool IsGbkTrail(unsigned b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

constexpr CharRead kBrokenLead = {ReadStatus::kNotAChar, 1, 0};
constexpr CharRead kIncomplete = {ReadStatus::kIncomplete, 0, 0};

// The character a GB18030 four-byte code stands for in the program's text: its GB18030
// character, unless code page 936 has that one at a two-byte code, which keeps its GBK
// meaning; then the code stands for the character GB18030 has at that two-byte code
// (the 19 that GB 18030 moved, see the header).
char32_t FourByteChar(char32_t gb18030) {
  unsigned char pair[kMaxCharBytes];
  if (encoding_chars::Write<Encoding::kGbk>(gb18030, pair) != 2) return gb18030;
  const CharRead moved = encoding_chars::Read<Encoding::kGb18030>(pair, 2);
  if (moved.status != ReadStatus::kChar || moved.ch == gb18030) return gb18030;
  if (encoding_chars::Write<Encoding::kGbk>(moved.ch, pair) != 0) return gb18030;
  return moved.ch;
}

}  // namespace

CharRead ReadProgramChar(const unsigned char* p, std::size_t n) {
  const unsigned b = p[0];
  if (b < 0x80 || b == 0x80 || b == 0xFF) {
    // ASCII and the euro sign are GBK's; 0xFF is a byte of its own that is no character.
    return encoding_chars::Read<Encoding::kGbk>(p, n);
  }
  if (n < 2) return kIncomplete;
  if (IsGbkTrail(p[1])) {
    const CharRead pair = encoding_chars::Read<Encoding::kGbk>(p, 2);
    return pair.status == ReadStatus::kChar ? pair : CharRead{ReadStatus::kNotAChar, 2, 0};
  }
  if (!IsGbDigit(p[1])) return kBrokenLead;
  if (n < 3) return kIncomplete;
  if (!IsGbLead(p[2])) return kBrokenLead;
  if (n < 4) return kIncomplete;
  if (!IsGbDigit(p[3])) return kBrokenLead;
  const CharRead four = encoding_chars::Read<Encoding::kGb18030>(p, 4);
  if (four.status != ReadStatus::kChar) return kBrokenLead;
  return {ReadStatus::kChar, 4, FourByteChar(four.ch)};
}

std::size_t WriteProgramChar(char32_t ch, unsigned char* out) {
  if (const std::size_t n = encoding_chars::Write<Encoding::kGbk>(ch, out); n != 0) return n;
  const std::size_t n = encoding_chars::Write<Encoding::kGb18030>(ch, out);
  if (n != 2) return n;  // four bytes, or 0 for no scalar value
  // One of the 19 at a two-byte code that GBK reads otherwise: the four-byte code of
  // the private-use character GBK has there.
  const CharRead gbk = encoding_chars::Read<Encoding::kGbk>(out, 2);
  if (gbk.status != ReadStatus::kChar) return 0;
  return encoding_chars::Write<Encoding::kGb18030>(gbk.ch, out);
}

bool IsFourByteCharAt(std::string_view text, std::size_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  const std::size_t n = text.size() - pos;
  if (n < 4 || !IsGbLead(p[0]) || !IsGbDigit(p[1])) return false;
  return ReadProgramChar(p, n).length == 4;
}

// ---- Text files --------------------------------------------------------------------

std::string_view ByteOrderMarkOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8: return "\xEF\xBB\xBF";
    case Encoding::kUtf16Le: return "\xFF\xFE";
    case Encoding::kUtf16Be: return "\xFE\xFF";
    default: return {};
  }
}

namespace {

// Text of megabytes goes through here (Open and Save of a long file), so the loops
// below take the common characters on paths of their own, and write into storage
// made ready a block at a time.
constexpr std::size_t kBlock = 64 * 1024;

std::uint64_t Word(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Whether the eight bytes of `w` are all ASCII and none is zero.
constexpr bool EightPlainAscii(std::uint64_t w) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return (w & kHigh) == 0 && ((w - kOnes) & ~w & kHigh) == 0;
}

// The bytes written so far into `out`, which has room for what a block can make.
class Output {
 public:
  // Writes after what `out` holds.
  Output(std::string& out, std::size_t expected) : m_out(out), m_at(out.size()) { m_out.reserve(m_at + expected + 16); }
  ~Output() { m_out.resize(m_at); }

  // Room for `bytes` more.
  unsigned char* Room(std::size_t bytes) {
    if (m_out.size() < m_at + bytes) m_out.resize(std::max(m_at + bytes, std::min(m_out.capacity(), 2 * m_at + bytes)));
    return reinterpret_cast<unsigned char*>(m_out.data()) + m_at;
  }
  void Advance(std::size_t bytes) { m_at += bytes; }

 private:
  std::string& m_out;
  std::size_t m_at;
};

// The bytes of a file in `From` into the program's text, leaving out the zero
// character; the first place that is no character stops it. `offset` is where the
// bytes start in the file.
template <Encoding From>
std::optional<BadText> DecodeInto(std::string_view bytes, std::uint64_t offset, std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  Output out(text, n);
  const encoding_chars::BmpCodes& gbkCodes = encoding_chars::GbkCodes();
  // A character takes at most four times the bytes it had (Big5's 0x80, U+0080, takes
  // four; twice in the other encodings).
  constexpr std::size_t kGrowth = 4;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t blockEnd = std::min(n, i + kBlock);
    unsigned char* to = out.Room(kGrowth * (blockEnd - i) + kMaxCharBytes);
    unsigned char* const start = to;
    while (i < blockEnd) {
      if constexpr (From == Encoding::kUtf8) {
        if (i + 8 <= blockEnd && EightPlainAscii(Word(p + i))) {
          std::memcpy(to, p + i, 8);
          to += 8;
          i += 8;
          continue;
        }
        // Chinese text: three bytes a character that GBK has.
        if (i + 3 <= n && (p[i] & 0xF0) == 0xE0 && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
          const char32_t ch = (p[i] & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
          if (ch >= 0x800 && (ch < 0xD800 || ch >= 0xE000)) {
            if (const std::uint16_t code = gbkCodes[ch]; code >= 0x100) {
              to[0] = static_cast<unsigned char>(code >> 8);
              to[1] = static_cast<unsigned char>(code);
              to += 2;
              i += 3;
              continue;
            }
          }
        }
      }
      const CharRead r = encoding_chars::Read<From>(p + i, n - i);
      if (r.status == ReadStatus::kIncomplete) {
        out.Advance(static_cast<std::size_t>(to - start));
        return BadText{BadText::kIncomplete, offset + i, static_cast<std::uint8_t>(n - i), 0};
      }
      if (r.status == ReadStatus::kNotAChar) {
        out.Advance(static_cast<std::size_t>(to - start));
        return BadText{BadText::kNotAChar, offset + i, r.length, 0};
      }
      if (r.ch != 0) to += WriteProgramChar(r.ch, to);
      i += r.length;
    }
    out.Advance(static_cast<std::size_t>(to - start));
  }
  return std::nullopt;
}

std::optional<BadText> Decode(Encoding from, std::string_view bytes, std::uint64_t offset, std::string& text) {
  return encoding_chars::WithEncoding(from, [&](auto e) { return DecodeInto<e.value>(bytes, offset, text); });
}

// GBK, byte for byte: every byte but the zero bytes, taken out in place.
void DropZeroBytes(std::string& bytes) {
  if (std::memchr(bytes.data(), 0, bytes.size()) == nullptr) return;
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
}

bool IsAscii(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    if ((Word(p + i) & 0x8080808080808080ull) != 0) return false;
  }
  for (; i < bytes.size(); ++i) {
    if (p[i] >= 0x80) return false;
  }
  return true;
}

std::optional<Encoding> EncodingOfMark(std::string_view bytes) {
  for (const Encoding e : {Encoding::kUtf8, Encoding::kUtf16Le, Encoding::kUtf16Be}) {
    if (bytes.starts_with(ByteOrderMarkOf(e))) return e;
  }
  return std::nullopt;
}

// Reads `bytes` in `encoding`; GBK takes them over, the other encodings leave them.
ReadText ReadIn(std::string& bytes, TextFileEncoding encoding) {
  ReadText read{encoding, {}, std::nullopt};
  if (encoding.encoding == Encoding::kGbk) {
    DropZeroBytes(bytes);
    read.text = std::move(bytes);
    return read;
  }
  const std::size_t mark = encoding.byteOrderMark ? ByteOrderMarkOf(encoding.encoding).size() : 0;
  read.bad = Decode(encoding.encoding, std::string_view(bytes).substr(mark), mark, read.text);
  if (read.bad) {
    std::string().swap(read.text);
  } else if (read.text.capacity() > read.text.size() + read.text.size() / 8 + 64) {
    // Chinese UTF-8 takes two thirds of its bytes: the rest is given back.
    read.text.shrink_to_fit();
  }
  return read;
}

}  // namespace

ReadText ReadTextFileBytes(std::string bytes, std::optional<TextFileEncoding> chosen) {
  if (chosen) {
    TextFileEncoding encoding = *chosen;
    const std::string_view mark = ByteOrderMarkOf(encoding.encoding);
    encoding.byteOrderMark = !mark.empty() && bytes.starts_with(mark);
    return ReadIn(bytes, encoding);
  }
  if (const std::optional<Encoding> marked = EncodingOfMark(bytes)) return ReadIn(bytes, {*marked, true});
  // ASCII reads the same in GBK and in UTF-8: GBK, as it always was. So does a text
  // that is not UTF-8 throughout; the attempt costs the bytes up to where it fails.
  if (!IsAscii(bytes)) {
    ReadText utf8 = ReadIn(bytes, {Encoding::kUtf8, false});
    if (!utf8.bad) return utf8;
  }
  return ReadIn(bytes, {Encoding::kGbk, false});
}

// ---- Writing -----------------------------------------------------------------------

namespace {

// The program's text into `To`; the first character that is no character or that `To`
// cannot hold stops it.
template <Encoding To>
std::optional<BadText> EncodeInto(std::string_view text, std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  Output out(bytes, n);
  constexpr bool kAsciiAsIs = To != Encoding::kUtf16Le && To != Encoding::kUtf16Be && To != Encoding::kUnicode;
  // A character takes at most four times the bytes it had (ASCII in unicode, the euro
  // sign in UTF-8 three).
  constexpr std::size_t kGrowth = 4;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t blockEnd = std::min(n, i + kBlock);
    unsigned char* to = out.Room(kGrowth * (blockEnd - i) + kMaxCharBytes);
    unsigned char* const start = to;
    while (i < blockEnd) {
      if constexpr (kAsciiAsIs) {
        if (i + 8 <= blockEnd && (Word(p + i) & 0x8080808080808080ull) == 0) {
          std::memcpy(to, p + i, 8);
          to += 8;
          i += 8;
          continue;
        }
      }
      const CharRead r = ReadProgramChar(p + i, n - i);
      if (r.status != ReadStatus::kChar) {
        out.Advance(static_cast<std::size_t>(to - start));
        return BadText{BadText::kNotAChar, i, static_cast<std::uint8_t>(r.length != 0 ? r.length : 1), 0};
      }
      const std::size_t written = encoding_chars::Write<To>(r.ch, to);
      if (written == 0) {
        out.Advance(static_cast<std::size_t>(to - start));
        return BadText{BadText::kCannotHold, i, r.length, r.ch};
      }
      to += written;
      i += r.length;
    }
    out.Advance(static_cast<std::size_t>(to - start));
  }
  return std::nullopt;
}

}  // namespace

WrittenText WriteTextFileBytes(std::string_view text, TextFileEncoding encoding) {
  WrittenText written;
  if (encoding.encoding == Encoding::kGbk) {
    written.bytes.assign(text);
    return written;
  }
  if (encoding.byteOrderMark) written.bytes = ByteOrderMarkOf(encoding.encoding);
  written.bad = encoding_chars::WithEncoding(encoding.encoding,
                                             [&](auto e) { return EncodeInto<e.value>(text, written.bytes); });
  if (written.bad) std::string().swap(written.bytes);
  return written;
}
