#pragma once
// The memory arena: a chain of memory control blocks, each a paragraph of
// bytes in memory right in front of its block ('M' or 'Z' at 0, the owner PSP
// at 1, the size in paragraphs at 3, the program name at 8-15). Every
// operation walks the chain as it stands in memory, so a program that
// overwrites it gets error 7, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/dos/error_codes.hpp"

namespace pc {

// Which free block an allocation takes (function 58h's codes): the first
// that is large enough, the smallest that is, or the top of the last one.
enum class FitStrategy : uint8_t { First = 0, Best = 1, Last = 2 };

class Arena {
 public:
  explicit Arena(Machine& machine);
  // One free block from the MCB at first up to the segment end.
  void build(uint16_t first, uint16_t end);
  uint16_t first() const { return first_; }

  // Each returns 0 or a DOS error code (7, 8, 9). Segments are those of the
  // blocks (one paragraph behind their MCB). On error 8, largest tells the
  // most that could be had.
  uint16_t allocate(uint16_t paragraphs, uint16_t owner, uint16_t& segment, uint16_t& largest);
  uint16_t release(uint16_t segment);
  uint16_t resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
  FitStrategy strategy() const { return strategy_; }
  void setStrategy(FitStrategy strategy) { strategy_ = strategy; }
  // Frees every block the PSP owns.
  uint16_t releaseOwnedBy(uint16_t owner);

  // Whether the block at segment is in the chain and owned by owner.
  bool owns(uint16_t segment, uint16_t owner) const;

  void setOwner(uint16_t segment, uint16_t owner);
  // The name field (DOS 4 and later): up to 8 characters, NUL-padded.
  void setName(uint16_t segment, const std::string& name);

 private:
  struct Mcb {
    uint16_t at = 0;  // segment of the MCB itself
    uint8_t signature = 'Z';
    uint16_t owner = 0;
    uint16_t size = 0;
    uint16_t next() const { return static_cast<uint16_t>(at + size + 1); }
    bool isFree() const { return owner == 0; }
  };
  Mcb read(uint16_t at) const;
  void write(const Mcb& block);
  bool walk(std::vector<Mcb>& chain) const;
  uint16_t find(uint16_t segment, std::vector<Mcb>& chain, size_t& index) const;
  void split(Mcb& block, uint16_t paragraphs);
  Mcb splitOffTop(Mcb& block, uint16_t paragraphs);
  void absorbNext(Mcb& block, const Mcb& next);
  void forgetCode(uint16_t from, uint16_t to);

  Machine& machine_;
  uint16_t first_ = 0;
  uint16_t end_ = 0;
  FitStrategy strategy_ = FitStrategy::First;
};

}  // namespace pc
