/*
 * Serves byte ranges of an open file from a small cache of aligned blocks. A copy is cut at block
 * borders, and each piece comes from a kept block or one read in place of the least recently used.
 * The first error is kept.
 */
#include "programs/view/file_blocks.hpp"

#include <algorithm>

namespace view {

const FileBlocks::Block& FileBlocks::blockAt(uint32_t start) {
  ++uses_;
  for (Block& block : blocks_) {
    if (block.valid && block.start == start) {
      block.lastUse = uses_;
      return block;
    }
  }
  // Unused blocks have lastUse 0 while uses_ starts at 1 here, so they are filled before a kept
  // block is dropped.
  Block& block = *std::min_element(blocks_.begin(), blocks_.end(),
                                   [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
  // With start_ 5000h, block 4000h holds only 5000h to 7FFFh, so bytes[0] is not always at
  // block.start.
  uint32_t from = std::max(start, start_);
  uint32_t to = std::min<uint64_t>(uint64_t{start} + kBlockSize, end_);
  block.start = start;
  block.lastUse = uses_;
  // Set before the read, so a block that failed is not read again.
  block.valid = true;
  block.bytes.assign(to > from ? to - from : 0, 0);
  int16_t error = 0;
  if (!block.bytes.empty()) files_->seek(handle_, from, error);
  if (!block.bytes.empty() && error == 0) files_->read(handle_, block.bytes, error);
  if (error != 0 && error_ == 0) error_ = error;
  return block;
}

void FileBlocks::copy(uint32_t position, std::span<uint8_t> into) {
  std::fill(into.begin(), into.end(), uint8_t{0});
  for (size_t k = 0; k < into.size();) {
    uint64_t at = uint64_t{position} + k;
    if (at < start_ || at >= end_ || files_ == nullptr) {
      ++k;
      continue;
    }
    uint32_t blockStart = static_cast<uint32_t>(at / kBlockSize * kBlockSize);
    const Block& block = blockAt(blockStart);
    uint32_t first = std::max(blockStart, start_);  // the file position of block.bytes[0]
    size_t inBlock = static_cast<size_t>(at - first);
    size_t count = std::min(into.size() - k, block.bytes.size() > inBlock ? block.bytes.size() - inBlock : 0);
    std::copy_n(block.bytes.begin() + static_cast<std::ptrdiff_t>(inBlock), count, into.begin() + static_cast<std::ptrdiff_t>(k));
    k += std::max<size_t>(count, 1);
  }
}

}  // namespace view
