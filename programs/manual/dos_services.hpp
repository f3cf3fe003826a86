#pragma once
// TXDOCS's DOS services: its critical-error handler, kept on INT 24h from
// start to end so that DOS never asks the user, and the file handle calls it
// makes through the kit's DOS file calls, each reporting failure as an error
// number (0 for none).
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "pc/core/machine.hpp"
#include "screen/dos_file_calls.hpp"

namespace manual {

// Where the services work in the program's memory.
struct DosArea {
  pc::FarPtr transfer;         // in its data: file names and the bytes moved
  uint16_t transferSize = 0;   // at least 65: a name of 64 characters and NUL
  pc::FarPtr criticalHandler;  // in its code: where the handler is placed
};

constexpr int16_t kNoHandle = -1;

class DosServices {
 public:
  DosServices(pc::Machine& machine, DosArea area);

  // The handler answers every critical error with "ignore" and records its number.
  void installCriticalHandler();
  void restoreCriticalHandler();

  int16_t openForReading(std::string_view name, int16_t& error);
  // Creates the file (emptying one that exists) or opens the device of that name.
  int16_t create(std::string_view name, int16_t& error);
  uint32_t length(int16_t handle, int16_t& error);
  void seek(int16_t handle, uint32_t position, int16_t& error);
  // Reads up to into.size() bytes at the file position; returns the count.
  uint16_t read(int16_t handle, std::span<uint8_t> into, int16_t& error);
  // Writes all of bytes; a short count or an ignored critical error is a failure.
  bool write(int16_t handle, std::span<const uint8_t> bytes);
  void close(int16_t handle);

 private:
  int16_t call(const std::function<uint16_t()>& dosCall);
  // Puts a file name in the transfer area; false (and the error) when DOS could not take it.
  bool putName(std::string_view name, int16_t& error);

  pc::Machine& machine_;
  screen::DosFileCalls calls_;
  DosArea area_;
  pc::FarPtr previousHandler_;
  bool installed_ = false;
  int16_t critical_ = 0;  // set by the handler during one call
};

}  // namespace manual
