// TextBuffer's storage: malloc'd without a fill, 2 MiB aligned with huge pages advised
// for a large block on Linux.
#include "engine/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// From this size on a block is worth aligning to whole huge pages.
constexpr std::size_t kHugeBlock = 2 * kHugePage;

char* Allocate(std::size_t bytes) {
  void* p = nullptr;
#if defined(__linux__)
  if (bytes >= kHugeBlock) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (rounded >= bytes) p = std::aligned_alloc(kHugePage, rounded);
    if (p != nullptr) AdviseHugePages(p, rounded);
  }
#endif
  if (p == nullptr) p = std::malloc(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<char*>(p);
}

}  // namespace

void TextBuffer::Free::operator()(char* p) const { std::free(p); }

char* TextBuffer::Reserve(std::size_t capacity, std::size_t keep) {
  if (capacity <= m_capacity && m_data) return m_data.get();
  constexpr std::size_t kMax = static_cast<std::size_t>(PTRDIFF_MAX) - kSlack;
  if (capacity > kMax) throw std::bad_alloc();
  const std::size_t grown = m_capacity + m_capacity / 2;
  std::size_t newCapacity = std::max(capacity, grown <= kMax ? grown : kMax);
  std::unique_ptr<char[], Free> block;
  try {
    block.reset(Allocate(newCapacity + kSlack));
  } catch (const std::bad_alloc&) {
    // Half again more than the old capacity may be what does not fit: try the size asked.
    if (newCapacity == capacity) throw;
    newCapacity = capacity;
    block.reset(Allocate(newCapacity + kSlack));
  }
  keep = std::min(keep, m_size);
  if (keep != 0) std::memcpy(block.get(), m_data.get(), keep);
  m_data = std::move(block);
  m_capacity = newCapacity;
  m_size = keep;
  return m_data.get();
}

void TextBuffer::SetSize(std::size_t size) { m_size = std::min(size, m_capacity); }

void AdviseHugePages(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePage - 1) / kHugePage * kHugePage;
  const std::uintptr_t last = (begin + size) / kHugePage * kHugePage;
  // Advice only: where the system has no huge pages the call fails and nothing changes.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}
