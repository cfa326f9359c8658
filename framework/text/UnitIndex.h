// Where the characters of a text box's text are in UTF-16 units, for those who count in
// them rather than in bytes: a screen reader, and the Win32 messages that speak
// characters. A character is one unit as a toolkit shows it (a GBK character, a broken
// byte as U+FFFD), or two for a four-byte character beyond U+FFFF (framework/text/
// BoxText.h). Counting them from the start of the text would cost a pass over megabytes
// for each question, so the text is cut into blocks of a few kilobytes, each starting
// where a character starts, and the units of the characters that start in each block
// are counted; sums of the blocks' bytes and units in Fenwick trees answer "how many
// units before this offset" and "where does the character at this unit start" in
// O(log n) and a walk of at most one block. A change counts again only the blocks it
// touches: from the block before it until the characters line up with the old ones at
// a block's end.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/text/BoxText.h"
#include "framework/text/GapBuffer.h"

namespace textbox {

class UnitIndex {
 public:
  bool IsBuilt() const { return m_built; }
  // Counts the units of `text` (a pass over it).
  void Build(const GapBuffer& text);
  void Drop();

  // Of the text the index was built for and kept up to date with.
  std::size_t UnitCount() const;
  // The units of the characters that start before `pos` of `text`: the unit index of
  // the character that starts there (or of the next one, for an offset inside one).
  std::size_t UnitsBefore(const GapBuffer& text, std::size_t pos) const;
  // Where the character at unit `index` starts (for the second unit of a pair, the
  // character after it); the end of the text past the last.
  std::size_t PosOfUnit(const GapBuffer& text, std::size_t index) const;

  // Bytes [at, at + removed) of the text as it was are [at, at + inserted) of `text`
  // now, the bytes before and after them the same.
  void Update(const GapBuffer& text, std::size_t at, std::size_t removed, std::size_t inserted);

 private:
  // Sums of a sequence of counts: prefixes and the search for where a sum is reached.
  class Sums {
   public:
    void Assign(const std::vector<std::size_t>& counts);
    void Add(std::size_t index, std::size_t delta);  // modulo 2^n: a decrease too
    // The sum of the counts before `index`.
    std::size_t Before(std::size_t index) const;
    // The index of the count within which the running sum passes `target`: the largest
    // index whose Before() is at most `target` (the count's size for a target at or
    // past the total).
    std::size_t Find(std::size_t target) const;

   private:
    std::vector<std::size_t> m_tree = std::vector<std::size_t>(1);  // 1-based Fenwick tree
  };

  // Walks the characters of `text` from the boundary `pos` while `pos` is before `to`
  // and fewer than `most` units have been passed; adds them to `units` and returns
  // where it stopped.
  std::size_t Walk(const GapBuffer& text, std::size_t pos, std::size_t to, std::size_t most,
                   std::size_t& units) const;
  // Replaces blocks [first, end) by `bytes` and `units`, and sums them again (or only
  // adds the difference, where the number of blocks stays).
  void Splice(std::size_t first, std::size_t end, const std::vector<std::size_t>& bytes,
              const std::vector<std::size_t>& units);

  bool m_built = false;
  std::vector<std::size_t> m_bytes;  // of each block
  std::vector<std::size_t> m_units;  // of the characters that start in each block
  Sums m_byteSums;
  Sums m_unitSums;
};

}  // namespace textbox
