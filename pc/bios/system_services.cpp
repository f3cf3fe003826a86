// The BIOS services that the programs only look at or hook: equipment
// (INT 11h), memory size (INT 12h), disk (INT 13h), serial port (INT 14h),
// the AT's system services (INT 15h) and printer (INT 17h). No disk, serial
// line, printer or extended memory is attached behind them.
#include <array>

#include "pc/bios/data_area.hpp"
#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint16_t kEquipmentEntry = 0xF84D;
constexpr uint16_t kMemorySizeEntry = 0xF841;
constexpr uint16_t kDiskEntry = 0xEC59;
constexpr uint16_t kSerialEntry = 0xE739;
constexpr uint16_t kPrinterEntry = 0xEFD2;
constexpr uint16_t kSystemEntry = 0xF859;
constexpr uint16_t kConfigurationTable = 0xE6F5;

constexpr uint8_t kDiskBadCommand = 0x01;
constexpr uint8_t kSerialTimeout = 0x80;
constexpr uint8_t kSerialIdle = 0x60;       // transmitter registers empty
constexpr uint8_t kPrinterReady = 0x90;     // not busy, selected
constexpr uint8_t kNotSupported = 0x86;

// What INT 15h C0h points at: its length in a word, then an AT's model and
// submodel, the BIOS revision, and the feature bytes (a second interrupt
// controller).
constexpr std::array<uint8_t, 10> kConfiguration{0x08, 0x00, 0xFC, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00};

void equipment(Bios& bios, Regs& r) {
  bios.count(0x11, r.ah());
  r.ax = bda::read16(bios.machine().memory(), bda::kEquipment);
}

void memorySize(Bios& bios, Regs& r) {
  bios.count(0x12, r.ah());
  r.ax = bda::read16(bios.machine().memory(), bda::kMemorySize);
}

// Reset (00h) succeeds; every other request fails as an unknown command.
void disk(Bios& bios, Regs& r) {
  bios.count(0x13, r.ah());
  bool reset = r.ah() == 0x00;
  r.setAh(reset ? 0x00 : kDiskBadCommand);
  r.carry = !reset;
}

// Sending (01h) and receiving (02h) time out; initialising (00h) and the
// status (03h) report an idle line and no modem.
void serial(Bios& bios, Regs& r) {
  bios.count(0x14, r.ah());
  switch (r.ah()) {
    case 0x00:
    case 0x03: r.ax = Regs::word(kSerialIdle, 0x00); break;
    case 0x01:
    case 0x02: r.setAh(kSerialTimeout | kSerialIdle); break;
    default: break;
  }
}

// An AT without extended memory: its size (88h) is none, the configuration
// (C0h) is the table in the BIOS segment, and nothing else is there.
void systemServices(Bios& bios, Regs& r) {
  bios.count(0x15, r.ah());
  switch (r.ah()) {
    case 0x88:
      r.ax = 0;
      r.carry = false;
      return;
    case 0xC0:
      r.es = kBiosSegment;
      r.bx = kConfigurationTable;
      r.setAh(0x00);
      r.carry = false;
      return;
    default:
      r.setAh(kNotSupported);
      r.carry = true;
      return;
  }
}

// Printing (00h), initialising (01h) and the status (02h) all report a
// printer that is ready.
void printer(Bios& bios, Regs& r) {
  bios.count(0x17, r.ah());
  if (r.ah() <= 0x02) r.setAh(kPrinterReady);
}

}  // namespace

void installSystemServices(Bios& bios) {
  placeService(bios, 0x11, kEquipmentEntry, "BIOS equipment", [&bios](Regs& r) { equipment(bios, r); });
  placeService(bios, 0x12, kMemorySizeEntry, "BIOS memory size", [&bios](Regs& r) { memorySize(bios, r); });
  placeService(bios, 0x13, kDiskEntry, "BIOS disk", [&bios](Regs& r) { disk(bios, r); });
  placeService(bios, 0x14, kSerialEntry, "BIOS serial port", [&bios](Regs& r) { serial(bios, r); });
  bios.machine().memory().write(kBiosSegment, kConfigurationTable, kConfiguration);
  placeService(bios, 0x15, kSystemEntry, "BIOS system services", [&bios](Regs& r) { systemServices(bios, r); });
  placeService(bios, 0x17, kPrinterEntry, "BIOS printer", [&bios](Regs& r) { printer(bios, r); });
}

}  // namespace pc
