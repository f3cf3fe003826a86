#include "pc/dos/arena.hpp"

#include <algorithm>

namespace pc {

namespace {
constexpr uint16_t kSignature = 0, kOwner = 1, kSize = 3, kReserved = 5, kName = 8;
constexpr uint8_t kMiddle = 'M', kLast = 'Z';
}  // namespace

Arena::Arena(Machine& machine) : machine_(machine) {}

void Arena::build(uint16_t first, uint16_t end) {
  first_ = first;
  end_ = end;
  machine_.memory().fill(first, 0, 16, 0);
  // The size leaves out the MCB's own paragraph: an arena from 0x1000 to 0xA000 starts as one free
  // block of 0x8FFF.
  write(Mcb{first, kLast, 0, static_cast<uint16_t>(end - first - 1)});
}

Arena::Mcb Arena::read(uint16_t at) const {
  const Memory& m = machine_.memory();
  return Mcb{at, m.read8(at, kSignature), m.read16(at, kOwner), m.read16(at, kSize)};
}

void Arena::write(const Mcb& block) {
  Memory& m = machine_.memory();
  m.write8(block.at, kSignature, block.signature);
  m.write16(block.at, kOwner, block.owner);
  m.write16(block.at, kSize, block.size);
}

// Reads the chain from the first MCB through the one marked 'Z'. False when a
// signature is neither 'M' nor 'Z' or a block runs past the end of the arena.
bool Arena::walk(std::vector<Mcb>& chain) const {
  // Held in 32 bits so that a corrupt size carries the walk past the end instead of wrapping round
  // to a low segment. Each step advances by at least one paragraph, so the loop ends.
  uint32_t at = first_;
  while (at < end_) {
    Mcb block = read(static_cast<uint16_t>(at));
    if (block.signature != kMiddle && block.signature != kLast) return false;
    chain.push_back(block);
    if (block.signature == kLast) return true;
    at += uint32_t{block.size} + 1;
  }
  return false;
}

uint16_t Arena::find(uint16_t segment, std::vector<Mcb>& chain, size_t& index) const {
  if (!walk(chain)) return kArenaTrashed;
  for (index = 0; index < chain.size(); ++index) {
    if (chain[index].at + 1u == segment) return 0;
  }
  return kInvalidBlock;
}

bool Arena::owns(uint16_t segment, uint16_t owner) const {
  std::vector<Mcb> chain;
  size_t index = 0;
  return find(segment, chain, index) == 0 && chain[index].owner == owner;
}

// Cuts the block to the size given; the rest becomes a free block behind it.
void Arena::split(Mcb& block, uint16_t paragraphs) {
  // Needs paragraphs below block.size, as the new MCB takes one from the remainder: cutting 0x100
  // to 0x40 leaves 0xBF free. The rest is built first because it inherits the old signature, which
  // keeps 'Z' on the last block.
  Mcb rest{static_cast<uint16_t>(block.at + 1 + paragraphs), block.signature, 0,
           static_cast<uint16_t>(block.size - paragraphs - 1)};
  machine_.memory().fill(rest.at, kReserved, 11, 0);
  write(rest);
  block.signature = kMiddle;
  block.size = paragraphs;
  write(block);
}

// Cuts the top of the block off as a block of its own, which is returned
// (still free); the free rest stays below it.
Arena::Mcb Arena::splitOffTop(Mcb& block, uint16_t paragraphs) {
  auto below = static_cast<uint16_t>(block.size - paragraphs - 1);
  Mcb top{static_cast<uint16_t>(block.at + 1 + below), block.signature, 0, paragraphs};
  block.signature = kMiddle;
  block.size = below;
  write(block);
  return top;
}

// The block grows over the one behind it. The MCB swallowed keeps its bytes,
// so a chain walk that stands on it still finds the block after it.
void Arena::absorbNext(Mcb& block, const Mcb& next) {
  // The extra paragraph is the swallowed MCB, now usable memory. Only the copy changes here; the
  // caller must write it.
  block.size = static_cast<uint16_t>(block.size + next.size + 1);
  block.signature = next.signature;
}

void Arena::forgetCode(uint16_t from, uint16_t to) {
  machine_.removeCodeIn(Memory::linear(from, 0), Memory::linear(to, 0));
}

// The block the strategy picks among those large enough, or none.
uint16_t Arena::allocate(uint16_t paragraphs, uint16_t owner, uint16_t& segment, uint16_t& largest) {
  std::vector<Mcb> chain;
  if (!walk(chain)) return kArenaTrashed;
  largest = 0;
  Mcb* chosen = nullptr;
  for (Mcb& block : chain) {
    if (!block.isFree()) continue;
    if (block.size < paragraphs) {
      largest = std::max(largest, block.size);
      continue;
    }
    if (!chosen || strategy_ == FitStrategy::Last || (strategy_ == FitStrategy::Best && block.size < chosen->size)) {
      chosen = &block;
    }
    if (strategy_ == FitStrategy::First) break;
  }
  if (!chosen) return kInsufficientMemory;
  Mcb block = *chosen;
  if (strategy_ == FitStrategy::Last && block.size > paragraphs) block = splitOffTop(block, paragraphs);
  block.owner = owner;
  machine_.memory().fill(block.at, kReserved, 11, 0);
  if (block.size > paragraphs)
    split(block, paragraphs);
  else
    write(block);
  segment = static_cast<uint16_t>(block.at + 1);
  return 0;
}

uint16_t Arena::release(uint16_t segment) {
  std::vector<Mcb> chain;
  size_t i = 0;
  if (uint16_t error = find(segment, chain, i)) return error;
  Mcb& block = chain[i];
  // Done before any merging, while next() still marks the end of this block alone.
  forgetCode(segment, block.next());
  block.owner = 0;
  // The block behind is merged first so that the one in front takes in the combined size: free
  // 0x10, released 0x20 and free 0x30 become 0x51, then 0x62.
  if (i + 1 < chain.size() && chain[i + 1].isFree()) absorbNext(block, chain[i + 1]);
  write(block);
  if (i > 0 && chain[i - 1].isFree()) {
    absorbNext(chain[i - 1], block);
    write(chain[i - 1]);
  }
  return 0;
}

uint16_t Arena::resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  std::vector<Mcb> chain;
  size_t i = 0;
  if (uint16_t error = find(segment, chain, i)) return error;
  Mcb& block = chain[i];
  bool freeBehind = i + 1 < chain.size() && chain[i + 1].isFree();
  if (paragraphs < block.size) {
    forgetCode(static_cast<uint16_t>(segment + paragraphs), block.next());
    split(block, paragraphs);
    Mcb rest = read(block.next());
    if (freeBehind) absorbNext(rest, chain[i + 1]);
    write(rest);
    return 0;
  }
  uint32_t available = block.size + (freeBehind ? chain[i + 1].size + 1u : 0u);
  if (paragraphs > available) {
    largest = static_cast<uint16_t>(available);
    return kInsufficientMemory;
  }
  if (paragraphs == block.size) return 0;
  absorbNext(block, chain[i + 1]);
  if (block.size > paragraphs)
    split(block, paragraphs);
  else
    write(block);
  return 0;
}

uint16_t Arena::releaseOwnedBy(uint16_t owner) {
  std::vector<Mcb> chain;
  if (!walk(chain)) return kArenaTrashed;
  for (const Mcb& block : chain) {
    if (block.owner != owner) continue;
    if (uint16_t error = release(static_cast<uint16_t>(block.at + 1))) return error;
  }
  return 0;
}

void Arena::setOwner(uint16_t segment, uint16_t owner) {
  // No walk checks the segment here or in setName, so it must be one that allocate handed out and
  // that is still in use.
  machine_.memory().write16(static_cast<uint16_t>(segment - 1), kOwner, owner);
}

void Arena::setName(uint16_t segment, const std::string& name) {
  uint16_t at = static_cast<uint16_t>(segment - 1);
  // Shorter names are padded with zeros; one of eight characters or more fills the field with no
  // terminator.
  machine_.memory().fill(at, kName, 8, 0);
  for (size_t i = 0; i < name.size() && i < 8; ++i)
    machine_.memory().write8(at, static_cast<uint16_t>(kName + i), static_cast<uint8_t>(name[i]));
}

}  // namespace pc
