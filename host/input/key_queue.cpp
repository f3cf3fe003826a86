#include "host/input/key_queue.hpp"

#include "pc/bios/data_area.hpp"
#include "pc/core/machine.hpp"

namespace host {

namespace {

// The BIOS buffer's room, in keys, and the keys in it now. Its pointers are
// in the PC's memory, where any program may write: bounds that give no
// buffer are taken as the standard one's.
struct BufferUse {
  size_t room = 0;
  size_t waiting = 0;
};

constexpr uint16_t kStandardSize = 32;

BufferUse bufferUse(const pc::Memory& m) {
  uint16_t head = pc::bda::read16(m, pc::bda::kBufferHead), tail = pc::bda::read16(m, pc::bda::kBufferTail);
  uint16_t start = pc::bda::read16(m, pc::bda::kBufferStart), end = pc::bda::read16(m, pc::bda::kBufferEnd);
  uint16_t size = end > start ? static_cast<uint16_t>(end - start) : kStandardSize;
  size_t waiting = static_cast<size_t>((tail + size - head) % size / 2);
  return {static_cast<size_t>(size / 2 - 1), waiting};
}

}  // namespace

bool KeyQueue::feed(pc::Machine& machine, const KeylessTaker& keyless) {
  bool fed = false;
  while (!keys_.empty()) {
    BufferUse use = bufferUse(machine.memory());
    size_t onTheirWay = use.waiting + machine.typedKeysInFlight();
    TypedKey& key = keys_.front();
    if (key.scanCodes.empty()) {
      if (onTheirWay > 0) break;
      keyless(key.bytes);
    } else {
      // One place is kept free for a key a program stores itself.
      if (onTheirWay + 2 > use.room) break;
      machine.queueTypedKey(std::move(key.bytes), key.scanCodes);
    }
    keys_.pop_front();
    fed = true;
  }
  return fed;
}

}  // namespace host
