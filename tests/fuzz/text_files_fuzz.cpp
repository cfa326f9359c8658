// Text files in the encodings users have (engine/program_text.h): what Open makes of
// any bytes, and what Save makes of that.
//
// Input: any bytes, the whole file; its first byte also picks an encoding to choose.
// Properties:
// - recognised or chosen, the reading never fails in GBK, which keeps every byte but
//   the zero bytes; in another encoding it either fails at a place inside the file or
//   gives a text of whole characters of the program's text, without a zero byte;
// - without a choice, a file that starts with a byte-order mark is read in its
//   encoding, a file of ASCII or of bytes that are not UTF-8 throughout is GBK, and
//   one of valid UTF-8 with a byte of 0x80 or above is UTF-8;
// - a file that was read, written back in the encoding it was read in, is the file
//   again, byte for byte, but for the zero characters a text cannot hold (Open and Save
//   of a file the user changed nothing in give it back as it was); in Big5, where a few
//   characters have two codes, it reads as the same text;
// - the text written in any encoding and read back in it is the text, unless the
//   writing said which character the encoding cannot hold (or the text starts with
//   U+FEFF and goes to UTF-8 without a mark: read back, that is the mark).

#include <cstdint>
#include <string>

#include "engine/program_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr TextFileEncoding kChoices[] = {
    {Encoding::kGbk, false},     {Encoding::kGb18030, false}, {Encoding::kBig5, false},
    {Encoding::kUtf8, false},    {Encoding::kUtf8, true},     {Encoding::kUtf16Le, true},
    {Encoding::kUtf16Be, true},
};

bool IsProgramText(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    if (p[i] == 0) return false;
    const CharRead r = ReadProgramChar(p + i, text.size() - i);
    if (r.status != ReadStatus::kChar) return false;
    i += r.length;
  }
  return true;
}

// The bytes without their zero characters: zero bytes in the one-byte encodings, zero
// units in UTF-16.
std::string WithoutZeroCharacters(const std::string& bytes, TextFileEncoding encoding) {
  std::string kept;
  const bool utf16 = encoding.encoding == Encoding::kUtf16Le || encoding.encoding == Encoding::kUtf16Be;
  const std::size_t mark = encoding.byteOrderMark ? ByteOrderMarkOf(encoding.encoding).size() : 0;
  kept = bytes.substr(0, mark);
  for (std::size_t i = mark; i < bytes.size(); i += utf16 ? 2 : 1) {
    if (utf16) {
      if (bytes[i] != 0 || bytes[i + 1] != 0) kept.append(bytes, i, 2);
    } else if (bytes[i] != 0) {
      kept += bytes[i];
    }
  }
  return kept;
}

void CheckRead(const std::string& bytes, const ReadText& read) {
  if (read.bad) {
    FUZZ_CHECK(read.encoding.encoding != Encoding::kGbk);
    FUZZ_CHECK(read.bad->offset < bytes.size() || read.bad->kind == BadText::kIncomplete);
    FUZZ_CHECK(read.text.empty());
    return;
  }
  if (read.encoding.encoding == Encoding::kGbk) {
    FUZZ_CHECK(read.text == WithoutZeroCharacters(bytes, read.encoding));
  } else {
    FUZZ_CHECK(IsProgramText(read.text));
  }
  const WrittenText again = WriteTextFileBytes(read.text, read.encoding);
  FUZZ_CHECK(!again.bad);
  if (read.encoding.encoding == Encoding::kBig5) {
    FUZZ_CHECK(ReadTextFileBytes(again.bytes, read.encoding).text == read.text);
  } else {
    FUZZ_CHECK(again.bytes == WithoutZeroCharacters(bytes, read.encoding));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const ReadText recognised = ReadTextFileBytes(bytes);
  CheckRead(bytes, recognised);
  bool ascii = true;
  for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  for (const Encoding marked : {Encoding::kUtf8, Encoding::kUtf16Le, Encoding::kUtf16Be}) {
    if (bytes.starts_with(ByteOrderMarkOf(marked))) {
      FUZZ_CHECK((recognised.encoding == TextFileEncoding{marked, true}));
      ascii = false;
    }
  }
  if (ascii) FUZZ_CHECK((recognised.encoding == TextFileEncoding{Encoding::kGbk, false}));
  if (recognised.encoding.encoding == Encoding::kUtf8 && !recognised.encoding.byteOrderMark) {
    FUZZ_CHECK(!ascii && !recognised.bad);
  }
  if (recognised.encoding.encoding == Encoding::kGbk) {
    // Not UTF-8 throughout, or ASCII.
    FUZZ_CHECK(ascii || ReadTextFileBytes(bytes, TextFileEncoding{Encoding::kUtf8, false}).bad);
  }

  const TextFileEncoding chosen = kChoices[size == 0 ? 0 : data[0] % std::size(kChoices)];
  CheckRead(bytes, ReadTextFileBytes(bytes, chosen));

  // The text as GBK reads it, in each encoding and back.
  const std::string text = ReadTextFileBytes(bytes, TextFileEncoding{Encoding::kGbk, false}).text;
  unsigned char mark[kMaxCharBytes];
  const std::string markChar(reinterpret_cast<const char*>(mark), WriteProgramChar(0xFEFF, mark));
  for (const TextFileEncoding encoding : kChoices) {
    if (encoding == TextFileEncoding{Encoding::kUtf8, false} && text.starts_with(markChar)) continue;
    const WrittenText written = WriteTextFileBytes(text, encoding);
    if (written.bad) {
      FUZZ_CHECK(written.bad->offset < text.size());
      FUZZ_CHECK(written.bytes.empty());
      continue;
    }
    const ReadText back = ReadTextFileBytes(written.bytes, encoding);
    FUZZ_CHECK(!back.bad);
    FUZZ_CHECK(back.text == text);
  }
  return 0;
}
