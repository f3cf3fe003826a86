/*
 * Works on the head and tail words in the data area and keeps no copy, so a change a program makes
 * there counts from the next call.
 */
#include "pc/bios/keyboard_buffer.hpp"

#include "pc/bios/data_area.hpp"

namespace pc {

uint16_t KeyboardBuffer::next(uint16_t offset) const {
  auto after = static_cast<uint16_t>(offset + 2);
  // With the bounds the BIOS sets, 3Ch steps to 3Eh, the end, and so wraps to 1Eh.
  return after >= bda::read16(m_, bda::kBufferEnd) ? bda::read16(m_, bda::kBufferStart) : after;
}

bool KeyboardBuffer::empty() const { return bda::read16(m_, bda::kBufferHead) == bda::read16(m_, bda::kBufferTail); }

// Meaningful only while empty() is false; otherwise this is a stale word.
uint16_t KeyboardBuffer::front() const { return bda::read16(m_, bda::read16(m_, bda::kBufferHead)); }

void KeyboardBuffer::pop() { bda::write16(m_, bda::kBufferHead, next(bda::read16(m_, bda::kBufferHead))); }

bool KeyboardBuffer::push(uint16_t key) {
  uint16_t tail = bda::read16(m_, bda::kBufferTail);
  uint16_t after = next(tail);
  // Using the last free slot would make tail equal head, which means empty.
  if (after == bda::read16(m_, bda::kBufferHead)) return false;
  bda::write16(m_, tail, key);
  bda::write16(m_, bda::kBufferTail, after);
  return true;
}

void KeyboardBuffer::clear() { bda::write16(m_, bda::kBufferHead, bda::read16(m_, bda::kBufferTail)); }

}  // namespace pc
