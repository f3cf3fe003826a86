/*
 * Fills the BIOS data area, then runs the installers of the services. Installers such as the
 * keyboard's call placeService, which puts native code at a BIOS address and points a vector
 * there. Handlers tally their calls with count, which calls reads back.
 */
#include "pc/bios/bios.hpp"

#include "pc/bios/data_area.hpp"
#include "pc/bios/services.hpp"

namespace pc {

namespace {

// One diskette drive, one serial port, one printer; the video bits are set
// with the mode.
constexpr uint16_t kEquipment = 0x4201;
constexpr uint16_t kMemoryKiB = 640;

void fillDataArea(Memory& m) {
  bda::write16(m, bda::kEquipment, kEquipment);
  bda::write16(m, bda::kMemorySize, kMemoryKiB);
  bda::write16(m, bda::kBufferStart, bda::kKeyBuffer);
  // Just past the 16 words: 1Eh + 32 = 3Eh.
  bda::write16(m, bda::kBufferEnd, bda::kKeyBuffer + 32);
  bda::write16(m, bda::kBufferHead, bda::kKeyBuffer);
  // Head equal to tail means the buffer is empty.
  bda::write16(m, bda::kBufferTail, bda::kKeyBuffer);
  bda::write8(m, bda::kKeyboardMode, bda::kEnhancedKeyboard);
}

}  // namespace

Bios::Bios(Machine& machine) : machine_(machine) {}

void Bios::install() {
  fillDataArea(machine_.memory());
  installTimer(*this);
  installKeyboardInterrupt(*this);
  installKeyboardServices(*this);
  installSystemServices(*this);
  installVideo(*this);
  installCrtController(*this);
  installTimerChip(*this);
  installClockServices(*this);
  installVectors(*this);
}

void placeService(Bios& bios, uint8_t vector, uint16_t entry, const char* name, NativeCode code) {
  FarPtr at{entry, kBiosSegment};
  bios.machine().place(at, name, std::move(code));
  bios.machine().setVector(vector, at);
}

uint64_t Bios::calls(uint8_t interruptNumber, uint8_t function) const {
  const std::unique_ptr<FunctionCounts>& counts = calls_[interruptNumber];
  // The table is null until the interrupt's first counted call.
  return counts ? (*counts)[function] : 0;
}

}  // namespace pc
