#pragma once
// Counts the DOS calls of one function a program makes: a handler hooked
// into INT 21h ahead of DOS, as a resident program hooks it, that counts
// and chains on. Unhooked again with the object.
#include <cstdint>
#include <memory>

#include "pc/core/machine.hpp"

namespace txfuzz {

class DosCallCounter {
 public:
  // The handler is placed at `at`, which must be free code space.
  DosCallCounter(pc::Machine& machine, uint8_t function, pc::FarPtr at);
  ~DosCallCounter();
  DosCallCounter(const DosCallCounter&) = delete;
  DosCallCounter& operator=(const DosCallCounter&) = delete;
  uint64_t count() const { return *count_; }

 private:
  pc::Machine& machine_;
  pc::FarPtr at_;
  pc::FarPtr previous_;
  std::shared_ptr<uint64_t> count_ = std::make_shared<uint64_t>(0);
};

}  // namespace txfuzz
