// The bytes of a text box, kept with a gap where the last edit was. An edit moves the
// gap to its place, moving only the bytes between the last edit and this one, and
// fills or widens it there: typing anywhere in a text of megabytes costs what it
// changes, and typing on at one place costs nothing more. Standard C++ only.
//
// The text is the bytes before the gap and the bytes after it. Reading goes by offset
// into the text, byte by byte or a run at a time; Whole() gives it in one piece by
// moving the gap to the end, which a later read costs nothing until the next edit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textbox {

class GapBuffer {
 public:
  GapBuffer() = default;

  std::size_t size() const { return m_storage.size() - GapLength(); }
  bool empty() const { return size() == 0; }
  char operator[](std::size_t pos) const { return m_storage[pos < m_gapStart ? pos : pos + GapLength()]; }
  unsigned char ByteAt(std::size_t pos) const { return static_cast<unsigned char>((*this)[pos]); }
  // The same, for the byte rules that read a text through a function (Gbk.h).
  unsigned char operator()(std::size_t pos) const { return ByteAt(pos); }

  // The bytes from `pos` (at most the size) up to the gap or the end, whichever comes
  // first: the longest run that starts there and lies in one piece.
  std::string_view RunFrom(std::size_t pos) const;
  // Bytes [from, to) in one piece: where they lie on one side of the gap, the storage
  // itself (valid until the next edit); else a copy in `copy`. Offsets are clamped.
  std::string_view Part(std::size_t from, std::size_t to, std::string& copy) const;
  // A copy of bytes [from, to), clamped.
  std::string Copy(std::size_t from, std::size_t to) const;
  // The whole text in one piece (valid until the next edit).
  std::string_view Whole() const;
  // Whether the text is `text`, compared a run at a time.
  bool Equals(std::string_view text) const;

  // Bytes [at, at + count) become `bytes` (not part of this buffer's storage). The
  // offsets must lie in the text. Throws std::bad_alloc or std::length_error, with the
  // text as it was, when the storage cannot grow.
  void Replace(std::size_t at, std::size_t count, std::string_view bytes);
  // The text becomes `text` itself: its storage is kept, and its room beyond its size,
  // up to a little more than an edit's growth would give it, is the gap.
  void Adopt(std::string&& text);
  // Empty, its storage freed.
  void Clear();

 private:
  std::size_t GapLength() const { return m_gapEnd - m_gapStart; }
  // The gap starts at `pos` of the text afterwards (moving what lies between).
  void MoveGapTo(std::size_t pos) const;
  // New storage with the gap at `pos` and at least `room` bytes long.
  void Regrow(std::size_t pos, std::size_t room);

  // The text's bytes are [0, m_gapStart) and [m_gapEnd, m_storage.size()); what lies
  // between is the gap. Whole() moves the gap, hence mutable.
  mutable std::string m_storage;
  mutable std::size_t m_gapStart = 0;
  mutable std::size_t m_gapEnd = 0;
};

}  // namespace textbox
