#include "framework/text/GapBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace textbox {
namespace {

// The room an edit that needs more leaves beyond what it needs: a sixteenth of the
// text, so that growing, which copies the text, comes once in as many bytes typed or
// pasted, and no more than a few megabytes are ever held as room.
std::size_t RoomFor(std::size_t size) { return std::clamp<std::size_t>(size / 16, 4096, std::size_t{4} << 20); }

}  // namespace

std::string_view GapBuffer::RunFrom(std::size_t pos) const {
  const std::size_t n = size();
  pos = std::min(pos, n);
  if (pos < m_gapStart) return std::string_view(m_storage.data() + pos, m_gapStart - pos);
  return std::string_view(m_storage.data() + pos + GapLength(), n - pos);
}

std::string_view GapBuffer::Part(std::size_t from, std::size_t to, std::string& copy) const {
  const std::size_t n = size();
  to = std::min(to, n);
  from = std::min(from, to);
  if (to <= m_gapStart) return std::string_view(m_storage.data() + from, to - from);
  if (from >= m_gapStart) return std::string_view(m_storage.data() + from + GapLength(), to - from);
  copy = Copy(from, to);
  return copy;
}

std::string GapBuffer::Copy(std::size_t from, std::size_t to) const {
  const std::size_t n = size();
  to = std::min(to, n);
  from = std::min(from, to);
  std::string bytes;
  bytes.reserve(to - from);
  while (from < to) {
    const std::string_view run = RunFrom(from).substr(0, to - from);
    bytes.append(run);
    from += run.size();
  }
  return bytes;
}

std::string_view GapBuffer::Whole() const {
  MoveGapTo(size());
  return std::string_view(m_storage.data(), m_gapStart);
}

bool GapBuffer::Equals(std::string_view text) const {
  if (text.size() != size()) return false;
  const std::string_view before(m_storage.data(), m_gapStart);
  return text.substr(0, m_gapStart) == before && text.substr(m_gapStart) == RunFrom(m_gapStart);
}

void GapBuffer::MoveGapTo(std::size_t pos) const {
  char* data = m_storage.data();
  if (pos < m_gapStart) {
    // The bytes [pos, gapStart) go after the gap.
    const std::size_t moved = m_gapStart - pos;
    std::memmove(data + m_gapEnd - moved, data + pos, moved);
    m_gapStart = pos;
    m_gapEnd -= moved;
  } else if (pos > m_gapStart) {
    // The first bytes after the gap go before it.
    const std::size_t moved = pos - m_gapStart;
    std::memmove(data + m_gapStart, data + m_gapEnd, moved);
    m_gapStart = pos;
    m_gapEnd += moved;
  }
}

void GapBuffer::Regrow(std::size_t pos, std::size_t room) {
  const std::size_t n = size();
  std::string grown;
  grown.reserve(n + room);  // may throw; nothing has changed yet
  std::string_view run;
  for (std::size_t p = 0; p < pos; p += run.size()) {
    run = RunFrom(p).substr(0, pos - p);
    grown.append(run);
  }
  grown.append(room, '\0');
  for (std::size_t p = pos; p < n; p += run.size()) {
    run = RunFrom(p);
    grown.append(run);
  }
  m_storage.swap(grown);
  m_gapStart = pos;
  m_gapEnd = pos + room;
}

void GapBuffer::Replace(std::size_t at, std::size_t count, std::string_view bytes) {
  const std::size_t need = bytes.size() > count ? bytes.size() - count : 0;
  if (need > GapLength()) {
    const std::size_t after = size() - count + bytes.size();
    if (after > m_storage.max_size()) throw std::length_error("GapBuffer::Replace");
    Regrow(at, need + RoomFor(after));
  } else {
    MoveGapTo(at);
  }
  m_gapEnd += count;
  if (!bytes.empty()) std::memcpy(m_storage.data() + m_gapStart, bytes.data(), bytes.size());
  m_gapStart += bytes.size();
}

void GapBuffer::Adopt(std::string&& text) {
  const std::size_t n = text.size();
  // The string's own room (already had, so nothing is allocated) serves as the gap.
  text.resize(std::min(text.capacity(), n + RoomFor(n)));
  m_storage = std::move(text);
  std::string().swap(text);
  m_gapStart = n;
  m_gapEnd = m_storage.size();
}

void GapBuffer::Clear() {
  std::string().swap(m_storage);
  m_gapStart = m_gapEnd = 0;
}

}  // namespace textbox
