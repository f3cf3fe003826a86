#pragma once
// The circular keyboard buffer of the data area: words of scan code and
// character between the offsets at 0040:0080h and 0040:0082h, read at the head
// and stored at the tail; one slot stays free, so 16 words hold 15 keys.
#include <cstdint>

#include "pc/core/memory.hpp"

namespace pc {

class KeyboardBuffer {
 public:
  explicit KeyboardBuffer(Memory& memory) : m_(memory) {}

  bool empty() const;
  uint16_t front() const;
  void pop();
  // False when the buffer is full: the key is lost.
  bool push(uint16_t key);
  void clear();

 private:
  uint16_t next(uint16_t offset) const;
  Memory& m_;
};

}  // namespace pc
