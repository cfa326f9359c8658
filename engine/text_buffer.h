// TextBuffer: the bytes of a conversion's result, in storage that the caller keeps from
// one conversion to the next.
//
// A page reconverts megabytes on every keystroke. Writing into a fresh std::string
// costs a zero fill of the whole result and, for a large one, a page fault for every
// 4 KiB of fresh memory the first time it is written: more than the conversion itself.
// A TextBuffer grows without filling, keeps its capacity when the result shrinks, and
// asks for transparent huge pages for a large block where the system has them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class TextBuffer {
 public:
  // Writable bytes past the end of the capacity, for the conversions' wide stores.
  static constexpr std::size_t kSlack = 64;

  TextBuffer() = default;
  TextBuffer(TextBuffer&&) noexcept = default;
  TextBuffer& operator=(TextBuffer&&) noexcept = default;

  std::string_view View() const { return {m_data.get(), m_size}; }
  const char* data() const { return m_data.get(); }
  char* data() { return m_data.get(); }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  std::size_t capacity() const { return m_capacity; }

  // Room for `capacity` bytes and kSlack more; the first `keep` bytes (at most the size)
  // stay, the rest is left as it is or unset. Grows by half again at least, so that a
  // result growing a little on every keystroke is not reallocated every time. Throws
  // std::bad_alloc when the memory cannot be had, leaving the buffer as it was.
  char* Reserve(std::size_t capacity, std::size_t keep);
  // Sets the size, at most the capacity; bytes beyond the old size are what was written
  // there.
  void SetSize(std::size_t size);
  void Clear() { m_size = 0; }

 private:
  struct Free {
    void operator()(char* p) const;
  };
  std::unique_ptr<char[], Free> m_data;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

// Asks the system to back [data, data + size) with transparent huge pages, where it has
// them (Linux); nothing elsewhere. For a block that is about to be written for the first
// time: only the whole 2 MiB pages inside it are affected.
void AdviseHugePages(void* data, std::size_t size);
