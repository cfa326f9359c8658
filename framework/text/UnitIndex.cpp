#include "framework/text/UnitIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace textbox {
namespace {

// A block is cut at the first character boundary from this many bytes on; a change
// leaves its blocks as they are while they stay below twice that.
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kLargestBlock = 2 * kBlock;

bool EightAscii(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, 8);
  return (word & 0x8080808080808080ull) == 0;
}

}  // namespace

// ---- sums ---------------------------------------------------------------------------

void UnitIndex::Sums::Assign(const std::vector<std::size_t>& counts) {
  m_tree.assign(counts.size() + 1, 0);
  for (std::size_t i = 1; i < m_tree.size(); ++i) {
    m_tree[i] += counts[i - 1];
    const std::size_t parent = i + (i & (~i + 1));
    if (parent < m_tree.size()) m_tree[parent] += m_tree[i];
  }
}

void UnitIndex::Sums::Add(std::size_t index, std::size_t delta) {
  for (std::size_t i = index + 1; i < m_tree.size(); i += i & (~i + 1)) m_tree[i] += delta;
}

std::size_t UnitIndex::Sums::Before(std::size_t index) const {
  std::size_t sum = 0;
  for (std::size_t i = std::min(index, m_tree.size() - 1); i > 0; i -= i & (~i + 1)) sum += m_tree[i];
  return sum;
}

std::size_t UnitIndex::Sums::Find(std::size_t target) const {
  const std::size_t n = m_tree.size() - 1;
  std::size_t step = 1;
  while (step * 2 <= n) step *= 2;
  std::size_t index = 0;
  for (; step > 0; step /= 2) {
    if (index + step <= n && m_tree[index + step] <= target) {
      index += step;
      target -= m_tree[index];
    }
  }
  return index;
}

// ---- the index ----------------------------------------------------------------------

std::size_t UnitIndex::Walk(const GapBuffer& text, std::size_t pos, std::size_t to, std::size_t most,
                            std::size_t& units) const {
  // ASCII goes eight bytes at a time (at a boundary each is a character of its own in
  // either encoding), and each run of the storage in one piece at once.
  const std::size_t n = text.size();
  to = std::min(to, n);
  std::size_t passed = 0;
  while (pos < to && passed < most) {
    const std::string_view run = text.RunFrom(pos);
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
    const std::size_t length = std::min(run.size(), to - pos);
    std::size_t i = 0;
    while (i < length && passed < most) {
      if (i + 8 <= length && most - passed >= 8 && EightAscii(bytes + i)) {
        i += 8;
        passed += 8;
        continue;
      }
      // Within the run, or near its end (a character may straddle the gap) through the
      // storage.
      const std::size_t size =
          i + kLongestChar <= run.size()
              ? gbk::CharLengthAt([bytes](std::size_t k) { return bytes[k]; }, i, run.size())
              : gbk::CharLengthAt(text, pos + i, n);
      passed += UnitsOf(size, bytes[i]);
      i += size;
    }
    pos += i;
  }
  units += passed;
  return pos;
}

void UnitIndex::Build(const GapBuffer& text) {
  std::vector<std::size_t> bytes;
  std::vector<std::size_t> units;
  std::size_t pos = 0;
  do {
    std::size_t count = 0;
    const std::size_t end = Walk(text, pos, pos + kBlock, SIZE_MAX, count);
    bytes.push_back(end - pos);
    units.push_back(count);
    pos = end;
  } while (pos < text.size());
  m_bytes = std::move(bytes);
  m_units = std::move(units);
  m_byteSums.Assign(m_bytes);
  m_unitSums.Assign(m_units);
  m_built = true;
}

void UnitIndex::Drop() {
  m_built = false;
  std::vector<std::size_t>().swap(m_bytes);
  std::vector<std::size_t>().swap(m_units);
  m_byteSums.Assign({});
  m_unitSums.Assign({});
}

std::size_t UnitIndex::UnitCount() const { return m_unitSums.Before(m_units.size()); }

std::size_t UnitIndex::UnitsBefore(const GapBuffer& text, std::size_t pos) const {
  const std::size_t block = std::min(m_byteSums.Find(pos), m_bytes.size() - 1);
  std::size_t units = m_unitSums.Before(block);
  Walk(text, m_byteSums.Before(block), pos, SIZE_MAX, units);
  return units;
}

std::size_t UnitIndex::PosOfUnit(const GapBuffer& text, std::size_t index) const {
  if (index >= UnitCount()) return text.size();
  const std::size_t block = m_unitSums.Find(index);
  std::size_t units = m_unitSums.Before(block);
  return Walk(text, m_byteSums.Before(block), text.size(), index - units, units);
}

void UnitIndex::Update(const GapBuffer& text, std::size_t at, std::size_t removed, std::size_t inserted) {
  if (!m_built) return;
  const std::size_t oldSize = m_byteSums.Before(m_bytes.size());
  const std::size_t blocks = m_bytes.size();
  // A character begun just before the change may take in the first bytes put in (or
  // have held those that went): the characters may differ from the block that holds its
  // first byte on. The bytes before the change are the same in both texts.
  const std::size_t joinable = JoinableStartBeforeAt(text, at);
  const std::size_t first = std::min(m_byteSums.Find(joinable), blocks - 1);
  std::size_t end = at + removed >= oldSize ? blocks : m_byteSums.Find(at + removed) + 1;
  const std::size_t start = m_byteSums.Before(first);
  // Where block end-1 ends in the new text. A block's end is a boundary of the old
  // text, so where the walk of the new text comes to one exactly, the characters after
  // it are the old ones; where a character straddles it, the next block is counted
  // again too.
  std::size_t stop = m_byteSums.Before(end) + inserted - removed;
  std::vector<std::size_t> bytes;
  std::vector<std::size_t> units;
  std::size_t pos = start;
  std::size_t blockStart = start;
  std::size_t count = 0;
  for (;;) {
    // With more than a largest block still to count, a block of about kBlock is cut.
    const bool cut = stop - blockStart > kLargestBlock;
    pos = Walk(text, pos, cut ? blockStart + kBlock : stop, SIZE_MAX, count);
    if (cut) {
      bytes.push_back(pos - blockStart);
      units.push_back(count);
      blockStart = pos;
      count = 0;
      continue;
    }
    if (pos > stop && end < blocks) {
      stop += m_bytes[end++];
      continue;
    }
    break;
  }
  // The last block, unless it is empty and the text has others.
  if (pos > blockStart || (bytes.empty() && first == 0 && end == blocks)) {
    bytes.push_back(pos - blockStart);
    units.push_back(count);
  }
  Splice(first, end, bytes, units);
}

void UnitIndex::Splice(std::size_t first, std::size_t end, const std::vector<std::size_t>& bytes,
                       const std::vector<std::size_t>& units) {
  if (end - first == bytes.size()) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      m_byteSums.Add(first + i, bytes[i] - m_bytes[first + i]);
      m_unitSums.Add(first + i, units[i] - m_units[first + i]);
      m_bytes[first + i] = bytes[i];
      m_units[first + i] = units[i];
    }
    return;
  }
  const auto at = static_cast<std::ptrdiff_t>(first);
  m_bytes.erase(m_bytes.begin() + at, m_bytes.begin() + static_cast<std::ptrdiff_t>(end));
  m_bytes.insert(m_bytes.begin() + at, bytes.begin(), bytes.end());
  m_units.erase(m_units.begin() + at, m_units.begin() + static_cast<std::ptrdiff_t>(end));
  m_units.insert(m_units.begin() + at, units.begin(), units.end());
  m_byteSums.Assign(m_bytes);
  m_unitSums.Assign(m_units);
}

}  // namespace textbox
