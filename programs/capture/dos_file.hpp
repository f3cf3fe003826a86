#pragma once
// The DOS handle functions the capture utility writes its files with:
// create, write, close and delete, straight through INT 21h. Each returns 0
// or the DOS error code; critical errors are left to whatever handler sits on
// INT 24h (during a pop-up, the resident engine's).
#include <cstdint>

#include "pc/core/machine.hpp"

namespace capture {

// DOS error code 83: a critical error was answered "fail" or "ignore".
constexpr uint16_t kFailedOnCriticalError = 83;

class DosFile {
 public:
  explicit DosFile(pc::Machine& machine) : machine_(machine) {}

  // Creates the file named by the NUL-terminated text at name as a normal
  // file (truncated if it exists) and keeps its handle.
  uint16_t Create(pc::FarPtr name);
  // Writes count bytes from buffer; written receives the count DOS wrote.
  uint16_t Write(pc::FarPtr buffer, uint16_t count, uint16_t& written);
  // Closes the handle kept by Create.
  uint16_t Close();
  // Deletes the file named by the NUL-terminated text at name.
  uint16_t Delete(pc::FarPtr name);
  // Gives the file named at from the name at to.
  uint16_t Rename(pc::FarPtr from, pc::FarPtr to);
  // Whether a file of that name exists (its attributes can be read).
  bool Exists(pc::FarPtr name);

 private:
  uint16_t Call(pc::Regs& r);

  pc::Machine& machine_;
  uint16_t handle_ = 0;
};

}  // namespace capture
