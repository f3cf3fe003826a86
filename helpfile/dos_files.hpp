#pragma once
// The viewers' file operations over DOS handles: open, length, seek, read and
// close, made through the kit's DOS file calls. Each records its error number (0 for none, see file_errors.hpp) in
// the error code the caller passes, and keeps its own critical-error handler
// on INT 24h for its duration, so that DOS never asks the user. The handler
// is made once; putting it in place around a DOS call and taking it away
// again allocates nothing, and the vector is written straight into the
// vector table, as a program may, rather than through DOS.
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/core/machine.hpp"
#include "screen/dos_file_calls.hpp"

namespace helpfile {

// Where the operations work in the calling program's memory.
struct FileArea {
  pc::FarPtr transfer;          // in its data: file names and the bytes read
  uint16_t transferSize = 0;    // at least 65: a name of 64 characters and NUL
  pc::FarPtr criticalHandler;   // in its code: where the handler is placed
};

constexpr size_t kMaxFileName = 64;

class DosFiles {
 public:
  // Asks DOS for its version once: sharing and lock violations are told
  // apart from DOS 3 on.
  DosFiles(pc::Machine& machine, FileArea area);
  DosFiles(const DosFiles&) = delete;  // the handler refers to this one
  DosFiles& operator=(const DosFiles&) = delete;

  // Opens an existing file for reading and writing; the handle, or -1.
  int16_t open(std::string_view name, int16_t& error);
  // The file's length; the file position stays where it was.
  uint32_t length(int16_t handle, int16_t& error);
  // Moves the file position to an absolute position.
  void seek(int16_t handle, uint32_t position, int16_t& error);
  // Reads into.size() bytes at the file position into `into`; the bytes that
  // came are copied there, the rest of it stays as it was. Returns the count.
  uint16_t read(int16_t handle, std::span<uint8_t> into, int16_t& error);
  // Closes a file; the standard devices (handles 0 to 4) are never closed.
  void close(int16_t handle, int16_t& error);

 private:
  template <typename DosCall>
  int16_t call(DosCall dosCall);
  void answerCriticalError(pc::Regs& r);
  int16_t seekTo(int16_t handle, uint8_t method, uint32_t offset, uint32_t& position);
  int16_t refineDeniedAccess(int16_t number);

  pc::Machine& machine_;
  screen::DosFileCalls calls_;
  FileArea area_;
  pc::SharedCode criticalHandler_;
  uint8_t dosMajor_ = 0;
  int16_t critical_ = 0;  // set by the critical-error handler during one call
};

}  // namespace helpfile
