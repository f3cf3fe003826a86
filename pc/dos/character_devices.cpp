/*
 * Picks the console line or a registered printer port by the device's kind; other kinds fall
 * through to a read of 0 bytes or a write that succeeds.
 */
#include "pc/dos/character_devices.hpp"

namespace pc {

void CharacterDevices::setPrinter(const std::string& port, std::shared_ptr<PrinterPort> printer) {
  printers_[port] = std::move(printer);
}

size_t CharacterDevices::read(const DeviceName& device, std::span<uint8_t> into) {
  return device.kind == DeviceKind::Console ? console_.read(into) : 0;
}

bool CharacterDevices::write(const DeviceName& device, std::span<const uint8_t> bytes) {
  // An empty write skips the port lookup, so it succeeds even with no printer set.
  if (device.kind == DeviceKind::Printer && !bytes.empty()) {
    auto port = printers_.find(device.port);
    if (port == printers_.end() || !port->second || !port->second->write(bytes)) return false;
  }
  if (device.kind == DeviceKind::Console) console_.write(bytes);
  return true;
}

void CharacterDevices::endPrintJob(const std::string& port) {
  auto printer = printers_.find(port);
  if (printer != printers_.end() && printer->second) printer->second->endOfJob();
}

}  // namespace pc
