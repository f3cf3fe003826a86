#pragma once
// The keys typed at the terminal on their way to the machine, in the order
// they came. The host keeps them ahead of the BIOS keyboard buffer and feeds
// each once the buffer has room for it beside the keys still on their way,
// so that keys typed ahead or pasted, however many and however fast, all
// arrive. A key goes as the scan codes that type it on the PC's keyboard,
// with the bytes the terminal sent for it (the key the BIOS stores for them
// carries those to a Linux program as the foreground). A key no PC key types
// (a character of no code page 437 byte, a sequence for a key the PC has
// not, the marks around pasted text) waits until every key before it has
// been read, and is then handed on as its bytes alone.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pc {
class Machine;
}

namespace host {

struct TypedKey {
  std::vector<uint8_t> scanCodes;  // empty: no key of the PC types it
  std::string bytes;               // what the terminal sent
};

class KeyQueue {
 public:
  using KeylessTaker = std::function<void(const std::string& bytes)>;

  void push(TypedKey key) { keys_.push_back(std::move(key)); }
  bool empty() const { return keys_.empty(); }
  // Feeds the machine the keys there is room for; a key without scan codes
  // goes to `keyless` once the keys before it are read. True when any went.
  bool feed(pc::Machine& machine, const KeylessTaker& keyless);

 private:
  std::deque<TypedKey> keys_;
};

}  // namespace host
