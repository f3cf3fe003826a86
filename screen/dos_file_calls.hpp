#pragma once
// The DOS file handle functions, one INT 21h call each, as every program of
// the system makes them. Each returns 0 or the DOS error code (carry set,
// AX) and gives its results through the reference parameters. Names are
// NUL-terminated texts and buffers lie in the caller's memory, given as far
// pointers; PutName writes a name there. What a program does about a
// critical error (its own INT 24h handler, or the one in place) and how it
// reports errors to its user stays the program's own.
#include <cstdint>
#include <string_view>

#include "pc/core/machine.hpp"
#include "pc/dos/file_access.hpp"

namespace screen {

// Access codes of function 3Dh, as DOS takes them.
using pc::kReadAccess;
using pc::kReadWriteAccess;
using pc::kWriteAccess;

// Methods of function 42h: from the start, the file position or the end.
constexpr uint8_t kFromStart = 0;
constexpr uint8_t kFromPosition = 1;
constexpr uint8_t kFromEnd = 2;

constexpr uint16_t kNormalFile = 0;  // the attributes of a created file

constexpr uint16_t kIsCharacterDevice = 0x0080;  // in the device information of a handle

class DosFileCalls {
 public:
  explicit DosFileCalls(pc::Machine& machine) : machine_(machine) {}

  uint16_t create(pc::FarPtr name, uint16_t attributes, uint16_t& handle);                  // 3Ch
  uint16_t open(pc::FarPtr name, uint8_t access, uint16_t& handle);                         // 3Dh
  uint16_t createNew(pc::FarPtr name, uint16_t attributes, uint16_t& handle);               // 5Bh: fails if it exists
  uint16_t close(uint16_t handle);                                                          // 3Eh
  uint16_t read(uint16_t handle, pc::FarPtr into, uint16_t count, uint16_t& got);           // 3Fh
  uint16_t write(uint16_t handle, pc::FarPtr from, uint16_t count, uint16_t& written);      // 40h
  uint16_t remove(pc::FarPtr name);                                                         // 41h
  uint16_t seek(uint16_t handle, uint8_t method, uint32_t offset, uint32_t& position);      // 42h
  uint16_t attributes(pc::FarPtr name, uint16_t& attributes);                               // 43h, AL 00h
  uint16_t deviceInformation(uint16_t handle, uint16_t& information);                       // 44h, AL 00h
  uint16_t rename(pc::FarPtr from, pc::FarPtr to);                                          // 56h

  // Writes name and its NUL at `at`, cut to room - 1 characters.
  void putName(pc::FarPtr at, std::string_view name, size_t room);

 private:
  uint16_t call(pc::Regs& r);

  pc::Machine& machine_;
};

}  // namespace screen
