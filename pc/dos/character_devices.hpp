#pragma once
// The character devices' side of reading and writing: CON through the
// console line, PRN and LPT1-3 through the printer ports the host set, AUX
// and NUL taking everything and giving nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "pc/dos/device_console.hpp"
#include "pc/dos/drive_path.hpp"

namespace pc {

class CharacterDevices {
 public:
  explicit CharacterDevices(ConsoleDevice console) : console_(std::move(console)) {}

  void setPrinter(const std::string& port, std::shared_ptr<PrinterPort> printer);

  size_t read(const DeviceName& device, std::span<uint8_t> into);
  // False when the device is not ready: a printer without a port, or one
  // that refused the bytes.
  bool write(const DeviceName& device, std::span<const uint8_t> bytes);
  // What was printed on the port since its last job end is one print job.
  void endPrintJob(const std::string& port);

 private:
  ConsoleLine console_;
  std::map<std::string, std::shared_ptr<PrinterPort>> printers_;  // by port
};

}  // namespace pc
