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

// The lowest set bit of k: the number of blocks that element k of a Fenwick tree sums.
constexpr std::size_t LowBit(std::size_t k) { return k & (~k + 1); }

}  // namespace

void CodesIndex::Clear() {
  blocks_.clear();
  bytesTree_.clear();
  codesTree_.clear();
  textSize_ = 0;
  codesSize_ = 0;
}

void CodesIndex::SetBlocks(std::vector<Block> blocks) {
  std::vector<std::size_t> bytesTree(blocks.size() + 1, 0);
  std::vector<std::size_t> codesTree(blocks.size() + 1, 0);
  for (std::size_t k = 1; k <= blocks.size(); ++k) {
    bytesTree[k] += blocks[k - 1].bytes;
    codesTree[k] += blocks[k - 1].codes;
    if (const std::size_t parent = k + LowBit(k); parent <= blocks.size()) {
      bytesTree[parent] += bytesTree[k];
      codesTree[parent] += codesTree[k];
    }
  }
  blocks_ = std::move(blocks);
  bytesTree_ = std::move(bytesTree);
  codesTree_ = std::move(codesTree);
}

void CodesIndex::AddToBlock(std::size_t block, std::size_t bytes, std::size_t codes) {
  // The sizes change by `bytes` and `codes`, added modulo 2^N as they may be negative.
  blocks_[block].bytes += bytes;
  blocks_[block].codes += codes;
  for (std::size_t k = block + 1; k < bytesTree_.size(); k += LowBit(k)) {
    bytesTree_[k] += bytes;
    codesTree_[k] += codes;
  }
}

CodesIndex::Place CodesIndex::BlockHolding(std::size_t at) const {
  if (blocks_.empty()) return {0, 0, 0};
  // The last block for the text's end.
  if (at >= textSize_) at = textSize_ - 1;
  // Down the tree: the most blocks whose bytes in all are at most `at`.
  std::size_t step = 1;
  while (step * 2 <= blocks_.size()) step *= 2;
  Place place{0, 0, 0};
  for (; step != 0; step /= 2) {
    const std::size_t next = place.block + step;
    if (next <= blocks_.size() && place.start + bytesTree_[next] <= at) {
      place.block = next;
      place.start += bytesTree_[next];
      place.codesBefore += codesTree_[next];
    }
  }
  return place;
}

void CodesIndex::Convert(std::string_view input, std::string& codes) {
  Convert(input, CodeRadix(g_codeRadix), g_separator, codes);
}

void CodesIndex::Convert(std::string_view input, int radix, std::string_view separator, std::string& codes) {
  // The separator is copied first: it may be the index's own.
  std::string newSeparator(separator);
  WithCodeWriter(radix, newSeparator, [&](const auto& writer) {
    const std::size_t size = writer.SizeOf(input, 0, input.size());
    std::vector<Block> blocks;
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
    SetBlocks(std::move(blocks));
    textSize_ = input.size();
    codesSize_ = size;
  });
  radix_ = radix;
  separator_ = std::move(newSeparator);
}

std::size_t CodesIndex::CodesAt(std::string_view text, std::size_t boundary) const {
  const Place place = BlockHolding(boundary);
  return place.codesBefore + WithCodeWriter(radix_, separator_, [&](const auto& writer) {
           return writer.SizeOf(text, place.start, boundary);
         });
}

CodesChange CodesIndex::Reconvert(std::string_view oldText, std::string_view newText, const TextChange& change,
                                  std::string& codes) {
  if (oldText.size() != textSize_) throw std::logic_error("CodesIndex: not the text it answers for");
  return WithCodeWriter(radix_, separator_, [&](const auto& writer) {
    // The block that holds the change's start (the last one at the text's end) starts at
    // a boundary of both texts: the boundary before the change is found from there.
    const Place first = BlockHolding(change.at);
    const std::size_t from = BoundaryBefore(newText, change.at, first.start);
    const auto [oldEnd, newEnd] = PairingLinesUp(oldText, newText, change, from);
    const std::size_t codesFrom = first.codesBefore + writer.SizeOf(oldText, first.start, from);
    const std::size_t removed = writer.SizeOf(oldText, from, oldEnd);
    const std::size_t size = writer.SizeOf(newText, from, newEnd);
    if (size > kMaxResultSize - (codesSize_ - removed)) throw ResultTooLong();

    // The blocks the change touches: from the first to the one that holds the last old
    // byte made again. Their bytes and codes after the change, which ends where the
    // pairing lines up again: what lies after it is the same in both texts.
    const Place last = oldEnd > first.start ? BlockHolding(oldEnd - 1) : first;
    std::size_t count = blocks_.empty() ? 0 : last.block - first.block + 1;
    const std::size_t oldEndOfBlocks = blocks_.empty() ? 0 : last.start + blocks_[last.block].bytes;
    std::size_t bytes = oldEndOfBlocks - first.start + newText.size() - oldText.size();
    std::size_t blockCodes =
        (blocks_.empty() ? 0 : last.codesBefore + blocks_[last.block].codes - first.codesBefore) - removed + size;

    WriteCodes(writer, newText, from, newEnd, size, codes);
    textSize_ = newText.size();
    codesSize_ = codesSize_ - removed + size;

    // One block shrunk small takes in the next.
    if (bytes < kMinBlock && first.block + count < blocks_.size()) {
      bytes += blocks_[first.block + count].bytes;
      blockCodes += blocks_[first.block + count].codes;
      ++count;
    }
    if (count == 1 && bytes != 0 && bytes <= kMaxBlock) {
      // A keystroke: one block changes its sizes, and the tree its sums.
      AddToBlock(first.block, bytes - blocks_[first.block].bytes, blockCodes - blocks_[first.block].codes);
      return CodesChange{codesFrom, removed};
    }
    // The blocks in their place, blocks of kBlockSize or so cut at boundaries of the
    // new text, each of its codes counted, the last taking what is left.
    std::vector<Block> replaced;
    try {
      std::size_t start = first.start;
      const std::size_t end = first.start + bytes;
      std::size_t codesLeft = blockCodes;
      while (end - start > kMaxBlock) {
        const std::size_t cut = BoundaryBefore(newText, start + kBlockSize, start);
        const std::size_t cutCodes = writer.SizeOf(newText, start, cut);
        replaced.push_back({cut - start, cutCodes});
        codesLeft -= cutCodes;
        start = cut;
      }
      if (end != start) replaced.push_back({end - start, codesLeft});
      std::vector<Block> blocks;
      blocks.reserve(blocks_.size() - count + replaced.size());
      blocks.insert(blocks.end(), blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(first.block));
      blocks.insert(blocks.end(), replaced.begin(), replaced.end());
      blocks.insert(blocks.end(), blocks_.begin() + static_cast<std::ptrdiff_t>(first.block + count), blocks_.end());
      SetBlocks(std::move(blocks));
    } catch (...) {
      Clear();
      throw;
    }
    return CodesChange{codesFrom, removed};
  });
}
