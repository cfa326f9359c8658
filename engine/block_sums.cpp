// BlockSums: the sizes of a text's blocks and of their results, summed in Fenwick trees
// (engine.h).

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace {

// The lowest set bit of k: how many blocks element k of a tree sums.
constexpr std::size_t LowBit(std::size_t k) { return k & (~k + 1); }

}  // namespace

void BlockSums::Assign(std::vector<Block> blocks) {
  std::vector<std::size_t> textTree(blocks.size() + 1, 0);
  std::vector<std::size_t> resultTree(blocks.size() + 1, 0);
  std::size_t textSize = 0;
  std::size_t resultSize = 0;
  for (std::size_t k = 1; k <= blocks.size(); ++k) {
    textTree[k] += blocks[k - 1].text;
    resultTree[k] += blocks[k - 1].result;
    textSize += blocks[k - 1].text;
    resultSize += blocks[k - 1].result;
    if (const std::size_t parent = k + LowBit(k); parent <= blocks.size()) {
      textTree[parent] += textTree[k];
      resultTree[parent] += resultTree[k];
    }
  }
  blocks_ = std::move(blocks);
  textTree_ = std::move(textTree);
  resultTree_ = std::move(resultTree);
  textSize_ = textSize;
  resultSize_ = resultSize;
}

void BlockSums::Add(std::size_t block, std::size_t text, std::size_t result) {
  blocks_[block].text += text;
  blocks_[block].result += result;
  textSize_ += text;
  resultSize_ += result;
  for (std::size_t k = block + 1; k < textTree_.size(); k += LowBit(k)) {
    textTree_[k] += text;
    resultTree_[k] += result;
  }
}

void BlockSums::Replace(std::size_t first, std::size_t count, const std::vector<Block>& blocks) {
  std::vector<Block> all;
  all.reserve(blocks_.size() - count + blocks.size());
  all.insert(all.end(), blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(first));
  all.insert(all.end(), blocks.begin(), blocks.end());
  all.insert(all.end(), blocks_.begin() + static_cast<std::ptrdiff_t>(first + count), blocks_.end());
  Assign(std::move(all));
}

BlockSums::Place BlockSums::Holding(std::size_t at, const std::vector<std::size_t>& by,
                                    const std::vector<std::size_t>& other, bool byResult) const {
  Place place;
  if (blocks_.empty()) return place;
  // Down the tree: the most blocks whose sizes in all are at most `at`. Blocks beyond
  // are none: `at` past the end is the last block's.
  std::size_t step = 1;
  while (step * 2 <= blocks_.size()) step *= 2;
  std::size_t start = 0;
  std::size_t otherStart = 0;
  for (; step != 0; step /= 2) {
    const std::size_t next = place.block + step;
    if (next <= blocks_.size() && start + by[next] <= at) {
      place.block = next;
      start += by[next];
      otherStart += other[next];
    }
  }
  if (place.block == blocks_.size()) {
    // `at` is the end or beyond it: the last block, from its start.
    --place.block;
    const Block& last = blocks_[place.block];
    start -= byResult ? last.result : last.text;
    otherStart -= byResult ? last.text : last.result;
  }
  place.text = byResult ? otherStart : start;
  place.result = byResult ? start : otherStart;
  return place;
}
