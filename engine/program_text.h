// The program's own text, and text files in the encodings users have.
//
// The program's text (every box, the shared text, the separator) is GBK, code page 936,
// as it has always been, and holds every character beside: a character that GBK lacks
// is held as its GB18030 four-byte code (a lead byte 0x81-0xFE, a digit, a lead byte, a
// digit). No such sequence was ever a GBK character, so a GBK text is the program's
// text byte for byte, and the character-code rules (CharsToCodes) give a four-byte
// character the codes of its bytes: 😀 is 94 39 fc 36, "9439,fc36,".
//
// GB 18030-2022 puts 19 characters (U+FE10-FE19, U+9FB4-9FBB and, since 2005, U+1E3F)
// at two-byte codes where code page 936 has private-use characters, and gives those
// private-use characters four-byte codes instead. In the program's text the two-byte
// codes keep their GBK meaning, so those 19 characters take the four-byte codes that
// the private-use characters have in GB 18030: every Unicode scalar value has exactly
// one form. A lead byte that begins no character is a broken character: one byte, kept
// as it came, and no character of any encoding.
//
// Text files: Open recognises a file's encoding (a byte-order mark names it; else a
// file of valid UTF-8 that holds a byte of 0x80 or above is UTF-8; else it is GBK, read
// byte for byte as it always was), and Save writes the program's text in the encoding
// chosen. All of it is standard C++ over the engine's own tables (engine/encoding.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/encoding.h"

// ---- One character ---------------------------------------------------------------

// The character at the start of the `size` bytes at `bytes` (size at least 1): one,
// two or four bytes. A lead byte and a trail byte are always one character of two bytes
// (kNotAChar of length 2 where code page 936 has no character there); a lead byte that
// begins neither a pair nor a four-byte character is kNotAChar of length 1 (kIncomplete
// where the bytes end before a four-byte character could).
CharRead ReadProgramChar(const unsigned char* bytes, std::size_t size);

// Writes the program's form of `ch` to `out` (room for kMaxCharBytes) and returns its
// length: 1, 2 or 4; 0 for a surrogate or a value above U+10FFFF.
std::size_t WriteProgramChar(char32_t ch, unsigned char* out);

// Whether the bytes at `pos` of `text` begin a four-byte character (pos before the end).
bool IsFourByteCharAt(std::string_view text, std::size_t pos);

// ---- Text files --------------------------------------------------------------------

// The encodings a text file is read and written in, as the file dialogs offer them.
struct TextFileEncoding {
  Encoding encoding = Encoding::kGbk;  // gbk, gb18030, big5, utf-8, utf-16le or utf-16be
  bool byteOrderMark = false;          // the file starts with one (always for UTF-16)
  friend bool operator==(const TextFileEncoding&, const TextFileEncoding&) = default;
};

// The byte-order mark of an encoding: EF BB BF, FF FE or FE FF; empty for the others.
std::string_view ByteOrderMarkOf(Encoding encoding);

// What reading a file's bytes gave.
struct ReadText {
  TextFileEncoding encoding;  // the file's, as recognised or chosen
  std::string text;           // the program's text (no zero bytes), when `bad` is empty
  // The first place that is no character of the encoding: its offset counts the bytes
  // of the file, the byte-order mark included.
  std::optional<BadText> bad;
};

// Reads the bytes of a whole file (zero bytes included, as they are) into the
// program's text; a file read as GBK keeps its storage. Without `chosen` the encoding is recognised: a byte-order mark names
// it (UTF-8, UTF-16LE, UTF-16BE); else bytes that are valid UTF-8 and not all ASCII are
// UTF-8; else they are GBK. With `chosen`, the bytes are read in it, and a byte-order
// mark of that encoding at the start is left out. GBK is read byte for byte, broken
// characters and all: it has no bad place. A zero character is left out in every
// encoding, as the program's text cannot hold it. Where the bytes hold a place that is
// no character (a recognised or chosen encoding other than GBK), `bad` says where and
// the text is empty.
ReadText ReadTextFileBytes(std::string bytes, std::optional<TextFileEncoding> chosen = std::nullopt);

// What writing the program's text in an encoding gave.
struct WrittenText {
  std::string bytes;  // the file's bytes, its byte-order mark first; when `bad` is empty
  // The first character that the encoding cannot hold (kCannotHold, with `ch`) or that
  // is no character (kNotAChar: a broken character); the offset is in `text`.
  std::optional<BadText> bad;
};

// The program's text `text` as a file in `encoding`. GBK takes the text as it is: a
// character GBK lacks goes as the program holds it, in its GB18030 four-byte code, so
// that a file read as GBK is written back as it was, byte for byte.
WrittenText WriteTextFileBytes(std::string_view text, TextFileEncoding encoding);
