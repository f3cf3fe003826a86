#pragma once
// A help file's bytes as TXVIEW walks them: a few blocks of the file are
// kept and the one used longest ago is read anew, so that going through the
// screens in order reads each block about once while the memory kept stays
// the same however large the file is.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "helpfile/dos_files.hpp"

namespace view {

class FileBlocks {
 public:
  FileBlocks() = default;
  // The bytes from start up to end of the open file; files must outlive this.
  FileBlocks(helpfile::DosFiles& files, int16_t handle, uint32_t start, uint32_t end)
      : files_(&files), handle_(handle), start_(start), end_(end) {}

  // The bytes at an absolute file position; zeros for those outside the
  // bytes given or that could not be read.
  void copy(uint32_t position, std::span<uint8_t> into);
  // 0, or the file error number of the first read that failed.
  int16_t error() const { return error_; }

 private:
  static constexpr uint32_t kBlockSize = 0x4000;  // blocks start at multiples of it
  static constexpr size_t kBlocks = 6;

  struct Block {
    std::vector<uint8_t> bytes{};  // those of the file's bytes the block holds
    uint32_t start = 0;
    uint64_t lastUse = 0;
    bool valid = false;
  };

  const Block& blockAt(uint32_t start);

  helpfile::DosFiles* files_ = nullptr;
  int16_t handle_ = -1;
  uint32_t start_ = 0;
  uint32_t end_ = 0;
  std::array<Block, kBlocks> blocks_{};
  uint64_t uses_ = 0;
  int16_t error_ = 0;
};

}  // namespace view
