#pragma once
// What the last reads of an open file brought from the host, so that reads
// of the same blocks (a viewer reads a screen's records in many small
// pieces, in a few places of the file) cost no system call. The bytes hold
// only as long as nothing can have changed the file: no change made through
// DOS and no wait for input (while a program waits, the world outside the
// machine may change it) since they were read. The epoch names that span.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/dos/file_host.hpp"

namespace pc {

struct CacheEpoch {
  uint64_t idlePolls = 0;
  uint64_t changes = 0;
  bool operator==(const CacheEpoch&) const = default;
};

class ReadCache {
 public:
  // As file.readAt(position, into), from the cached blocks where they hold.
  HostTransfer read(const HostFile& file, CacheEpoch epoch, uint64_t position, std::span<uint8_t> into);
  // As file.size().
  uint64_t size(const HostFile& file, CacheEpoch epoch);

 private:
  static constexpr uint64_t kBlockSize = 0x4000;  // blocks start at multiples of it
  static constexpr size_t kBlocks = 4;

  struct Block {
    std::vector<uint8_t> bytes;  // kBlockSize of them once used
    size_t length = 0;           // those read; fewer than kBlockSize: the file ends there
    uint64_t start = 0;
    CacheEpoch epoch;
    bool valid = false;
    uint64_t lastUse = 0;
  };

  Block* blockFor(const HostFile& file, CacheEpoch epoch, uint64_t start);
  void forgetOlder(CacheEpoch epoch);

  std::array<Block, kBlocks> blocks_;
  uint64_t uses_ = 0;
  uint64_t size_ = 0;
  bool sizeValid_ = false;
  CacheEpoch sizeEpoch_;
};

}  // namespace pc
