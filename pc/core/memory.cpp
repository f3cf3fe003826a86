/*
 * Copies and fills blocks of the emulated address space and moves 32-bit values, low byte first.
 * Each method turns segment and offset into a linear address once and counts on from there, so a
 * block does not wrap at the end of its segment. Block methods and at() check the range before
 * they touch a byte.
 */
#include "pc/core/memory.hpp"

#include <algorithm>
#include <stdexcept>

namespace pc {

namespace {
// A block may end exactly at kSize; one byte more throws.
void checkRange(uint32_t start, size_t count) {
  if (start + count > Memory::kSize) throw std::out_of_range("memory access beyond the address space");
}
}  // namespace

uint32_t Memory::read32(uint16_t seg, uint16_t off) const {
  // No check is needed: the highest start, FFFF:FFFF, is 10FFEFh, and three bytes more still lie
  // below kSize.
  uint32_t a = linear(seg, off);
  return uint32_t{bytes_[a]} | uint32_t{bytes_[a + 1]} << 8 | uint32_t{bytes_[a + 2]} << 16 |
         uint32_t{bytes_[a + 3]} << 24;
}

void Memory::write32(uint16_t seg, uint16_t off, uint32_t v) {
  uint32_t a = linear(seg, off);
  for (int i = 0; i < 4; ++i) bytes_[a + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Memory::read(uint16_t seg, uint16_t off, std::span<uint8_t> out) const {
  uint32_t a = linear(seg, off);
  checkRange(a, out.size());
  std::copy_n(bytes_.get() + a, out.size(), out.begin());
}

void Memory::write(uint16_t seg, uint16_t off, std::span<const uint8_t> in) {
  uint32_t a = linear(seg, off);
  checkRange(a, in.size());
  std::copy(in.begin(), in.end(), bytes_.get() + a);
}

void Memory::fill(uint16_t seg, uint16_t off, size_t count, uint8_t v) {
  uint32_t a = linear(seg, off);
  checkRange(a, count);
  std::fill_n(bytes_.get() + a, count, v);
}

// The first word stored, then what is stored so far copied behind itself
// until the count is reached: a few block copies instead of a store per word.
void Memory::fillWords(uint16_t seg, uint16_t off, size_t count, uint16_t v) {
  uint32_t a = linear(seg, off);
  size_t total = count * 2;
  checkRange(a, total);
  if (total == 0) return;
  uint8_t* bytes = bytes_.get() + a;
  bytes[0] = static_cast<uint8_t>(v);
  bytes[1] = static_cast<uint8_t>(v >> 8);
  // For 5 words (10 bytes) the copies are 2, 4 and then 2 bytes, the last cut by min(). Source and
  // target never overlap.
  for (size_t done = 2; done < total; done *= 2) std::copy_n(bytes, std::min(done, total - done), bytes + done);
}

uint8_t& Memory::at(uint32_t linearAddress) {
  checkRange(linearAddress, 1);
  return bytes_[linearAddress];
}

uint8_t Memory::at(uint32_t linearAddress) const {
  checkRange(linearAddress, 1);
  return bytes_[linearAddress];
}

}  // namespace pc
