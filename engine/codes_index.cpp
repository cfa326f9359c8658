// CodesIndex: where the codes of each block of a text begin (engine.h).

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/code_writer.h"
#include "engine/engine.h"

using namespace char_codes;

namespace {

// A block is made about this long; one that grows past kMaxBlock is split, one that
// shrinks below kMinBlock is joined with the next.
constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kMaxBlock = 2 * kBlockSize;
constexpr std::size_t kMinBlock = kBlockSize / 4;

// The text that a change makes of `old`: its bytes [at, at + removed) replaced by
// `inserted`, read in place.
struct ChangedText {
  std::string_view old;
  std::string_view inserted;
  std::size_t at;
  std::size_t removed;

  std::size_t size() const { return old.size() - removed + inserted.size(); }
  char operator[](std::size_t p) const {
    if (p < at) return old[p];
    if (p - at < inserted.size()) return inserted[p - at];
    return old[p - inserted.size() + removed];
  }
  // Its bytes [from, to), made.
  void CopyTo(std::size_t from, std::size_t to, std::string& bytes) const {
    bytes.clear();
    bytes.reserve(to - from);
    const std::size_t insertedEnd = at + inserted.size();
    if (from < at) bytes.append(old, from, std::min(to, at) - from);
    if (to > at && from < insertedEnd)
      bytes.append(inserted, std::max(from, at) - at, std::min(to, insertedEnd) - std::max(from, at));
    if (to > insertedEnd) {
      const std::size_t first = std::max(from, insertedEnd);
      bytes.append(old, first - inserted.size() + removed, to - first);
    }
  }
};

}  // namespace

void CodesIndex::Convert(std::string_view input, std::string& codes) {
  Convert(input, CodeRadix(g_codeRadix), g_separator, codes);
}

void CodesIndex::Convert(std::string_view input, int radix, std::string_view separator, std::string& codes) {
  // The separator is copied first: it may be the index's own.
  std::string newSeparator(separator);
  WithCodeWriter(radix, newSeparator, [&](const auto& writer) {
    const std::size_t size = writer.SizeOf(input, 0, input.size());
    std::vector<BlockSums::Block> blocks;
    blocks.reserve(input.size() / kBlockSize + 1);
    // The codes are written a block at a time, each block ending at the character
    // boundary where the writer stops.
    codes.clear();
    ResizeForOverwrite(codes, size + kSlack);
    AdviseHugePages(codes.data(), codes.size());
    char* out = codes.data();
    for (std::size_t place = 0; place < input.size();) {
      const std::size_t start = place;
      char* const blockOut = out;
      out = writer.Write(input, place, std::min(place + kBlockSize, input.size()), out);
      blocks.push_back({place - start, static_cast<std::size_t>(out - blockOut)});
    }
    codes.resize(size);
    blocks_.Assign(std::move(blocks));
  });
  radix_ = radix;
  separator_ = std::move(newSeparator);
}

std::size_t CodesIndex::CodesAt(std::string_view text, std::size_t boundary) const {
  const BlockSums::Place place = blocks_.HoldingText(boundary);
  return place.result + WithCodeWriter(radix_, separator_, [&](const auto& writer) {
           return writer.SizeOf(text, place.text, boundary);
         });
}

std::size_t CodesIndex::TextAt(std::string_view text, std::size_t codesOffset) const {
  if (codesOffset >= blocks_.ResultSize()) return text.size();
  const BlockSums::Place place = blocks_.HoldingResult(codesOffset);
  return WithCodeWriter(radix_, separator_, [&](const auto& writer) {
    // The block's characters in turn, until one whose codes reach past the offset.
    const std::size_t end = place.text + blocks_[place.block].text;
    std::size_t codes = place.result;
    std::size_t at = place.text;
    while (at < end) {
      const std::size_t next = NextBoundary(text, at);
      codes += writer.SizeOf(text, at, next);
      if (codes > codesOffset) break;
      at = next;
    }
    return at;
  });
}

std::size_t CodesIndex::CharStart(std::string_view text, std::size_t pos) const {
  if (pos >= blocks_.TextSize()) return text.size();
  // Blocks start at boundaries: the pairing is walked from the one that holds `pos`.
  std::size_t at = blocks_.HoldingText(pos).text;
  for (std::size_t next = NextBoundary(text, at); next <= pos; next = NextBoundary(text, at)) at = next;
  return at;
}

std::size_t CodesIndex::CharEnd(std::string_view text, std::size_t pos) const {
  const std::size_t start = CharStart(text, pos);
  return start >= text.size() ? text.size() : NextBoundary(text, start);
}

CodesChange CodesIndex::Reconvert(std::string_view oldText, std::string_view newText, const TextChange& change,
                                  std::string& codes) {
  return ReconvertIn(oldText, change, newText,
                     [&](std::size_t from, std::size_t to) { return newText.substr(from, to - from); }, codes);
}

CodesChange CodesIndex::Reconvert(std::string_view oldText, const TextChange& change, std::string_view inserted,
                                  std::string& codes) {
  if (change.at > oldText.size() || change.removed > oldText.size() - change.at ||
      change.inserted != inserted.size())
    throw std::logic_error("CodesIndex: the change does not fit its texts");
  const ChangedText newText{oldText, inserted, change.at, change.removed};
  std::string window;
  return ReconvertIn(oldText, change, newText,
                     [&](std::size_t from, std::size_t to) {
                       newText.CopyTo(from, to, window);
                       return std::string_view(window);
                     },
                     codes);
}

// The reconversion on the new text `newText` (read a byte at a time), whose bytes
// [from, to) around the change `window(from, to)` gives in one piece for the writer.
template <class NewText, class Window>
CodesChange CodesIndex::ReconvertIn(std::string_view oldText, const TextChange& change, const NewText& newText,
                                    Window window, std::string& codes) {
  if (oldText.size() != blocks_.TextSize()) throw std::logic_error("CodesIndex: not the text it answers for");
  return WithCodeWriter(radix_, separator_, [&](const auto& writer) {
    // The block that holds the change's start (the last one at the text's end) starts at
    // a boundary of both texts: the boundary before the change is found from there.
    const BlockSums::Place first = blocks_.HoldingText(change.at);
    const std::size_t from = BoundaryBefore(newText, change.at, first.text);
    const auto [oldEnd, newEnd] = PairingLinesUp(oldText, newText, change, from);
    const std::size_t codesFrom = first.result + writer.SizeOf(oldText, first.text, from);
    const std::size_t removed = writer.SizeOf(oldText, from, oldEnd);

    // The blocks the change touches: from the first to the one that holds the last old
    // byte made again, and the next too where they would make a block shrunk small.
    // Their bytes and codes after the change, which ends where the pairing lines up
    // again: what lies after it is the same in both texts.
    const std::size_t blockCount = blocks_.Count();
    const BlockSums::Place last = oldEnd > first.text ? blocks_.HoldingText(oldEnd - 1) : first;
    std::size_t count = blockCount == 0 ? 0 : last.block - first.block + 1;
    const std::size_t oldBlocksEnd = blockCount == 0 ? 0 : last.text + blocks_[last.block].text;
    std::size_t bytes = oldBlocksEnd - first.text + newText.size() - oldText.size();
    std::size_t blockCodes = blockCount == 0 ? 0 : last.result + blocks_[last.block].result - first.result;
    if (bytes < kMinBlock && first.block + count < blockCount) {
      bytes += blocks_[first.block + count].text;
      blockCodes += blocks_[first.block + count].result;
      ++count;
    }

    // The new text from the first block's start to past what is written and counted:
    // the codes up to where the pairing lines up, the blocks to their end, and the byte
    // after, which a lead at the end pairs with.
    const std::size_t base = first.text;
    const std::size_t windowEnd = std::min(newText.size(), std::max(newEnd, base + bytes) + 1);
    const std::string_view near = window(base, windowEnd);
    const std::size_t size = writer.SizeOf(near, from - base, newEnd - base);
    if (size > kMaxResultSize - (blocks_.ResultSize() - removed)) throw ResultTooLong();
    blockCodes = blockCodes - removed + size;
    WriteCodes(writer, near, from - base, newEnd - base, size, codes);

    if (count == 1 && bytes != 0 && bytes <= kMaxBlock) {
      // A keystroke: one block changes its sizes, and the trees their sums.
      blocks_.Add(first.block, bytes - blocks_[first.block].text, blockCodes - blocks_[first.block].result);
      return CodesChange{codesFrom, removed};
    }
    // The blocks in their place, blocks of kBlockSize or so cut at boundaries of the
    // new text, each of its codes counted, the last taking what is left.
    try {
      std::vector<BlockSums::Block> replaced;
      std::size_t start = 0;
      std::size_t codesLeft = blockCodes;
      while (bytes - start > kMaxBlock) {
        const std::size_t cut = BoundaryBefore(near, start + kBlockSize, start);
        const std::size_t cutCodes = writer.SizeOf(near, start, cut);
        replaced.push_back({cut - start, cutCodes});
        codesLeft -= cutCodes;
        start = cut;
      }
      if (bytes != start) replaced.push_back({bytes - start, codesLeft});
      blocks_.Replace(first.block, count, replaced);
    } catch (...) {
      blocks_.Clear();
      throw;
    }
    return CodesChange{codesFrom, removed};
  });
}
