#include "pc/dos/read_cache.hpp"

#include <algorithm>

namespace pc {

void ReadCache::forgetOlder(CacheEpoch epoch) {
  for (Block& b : blocks_) {
    if (b.valid && !(b.epoch == epoch)) b.valid = false;
  }
}

// The block that starts at start, read from the host when not held; null
// when the host failed (the caller then reads as if there were no cache).
ReadCache::Block* ReadCache::blockFor(const HostFile& file, CacheEpoch epoch, uint64_t start) {
  forgetOlder(epoch);
  auto held = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.valid && b.start == start; });
  if (held == blocks_.end()) {
    held = std::min_element(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) {
      return a.valid != b.valid ? !a.valid : a.lastUse < b.lastUse;
    });
    held->bytes.resize(kBlockSize);
    HostTransfer filled = file.readAt(start, held->bytes);
    held->valid = filled.error == 0;
    if (!held->valid) return nullptr;
    held->length = filled.count;
    held->start = start;
    held->epoch = epoch;
  }
  held->lastUse = ++uses_;
  return &*held;
}

HostTransfer ReadCache::read(const HostFile& file, CacheEpoch epoch, uint64_t position, std::span<uint8_t> into) {
  uint64_t start = position - position % kBlockSize;
  if (position + into.size() > start + kBlockSize) return file.readAt(position, into);  // across blocks
  Block* block = blockFor(file, epoch, start);
  if (!block) return file.readAt(position, into);  // the failure as the read itself meets it
  uint64_t from = std::min<uint64_t>(position - start, block->length);
  size_t count = static_cast<size_t>(std::min<uint64_t>(into.size(), block->length - from));
  std::copy_n(block->bytes.begin() + static_cast<std::ptrdiff_t>(from), count, into.begin());
  return {count, 0};
}

uint64_t ReadCache::size(const HostFile& file, CacheEpoch epoch) {
  if (!sizeValid_ || !(sizeEpoch_ == epoch)) {
    size_ = file.size();
    sizeValid_ = true;
    sizeEpoch_ = epoch;
  }
  return size_;
}

}  // namespace pc
