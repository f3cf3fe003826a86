// The vectors the BIOS fills without a service of its own, in one table:
// the processor's exceptions and the vectors a PC leaves to nothing lead to
// a plain return, the hardware interrupts of devices not attached end their
// request at the interrupt controllers, and the pointers to tables (video
// parameters, diskette and fixed-disk parameters, graphics characters) lead
// to data of their shape in the BIOS segment, never to code.
#include <array>
#include <span>

#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint16_t kMasterController = 0x20, kSlaveController = 0xA0;
constexpr uint8_t kEndOfInterrupt = 0x20;

// The 6845 registers of the 40- and 80-column text, graphics and monochrome
// modes, then the page sizes, the columns and the mode-select values by mode.
constexpr std::array<uint8_t, 0x58> kVideoParameters{
    0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
    0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
    0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
    0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x08, 0x00, 0x10, 0x00, 0x40, 0x00, 0x40,
    0x28, 0x28, 0x50, 0x50, 0x28, 0x28, 0x50, 0x50,
    0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29,
};

// A 360 KiB drive: step rate and head unload, head load, motor off delay,
// 512-byte sectors, 9 a track, gap, data length, format gap, fill byte,
// head settle and motor start times.
constexpr std::array<uint8_t, 11> kDisketteParameters{0xDF, 0x02, 0x25, 0x02, 0x09, 0x2A,
                                                      0xFF, 0x50, 0xF6, 0x0F, 0x02};

// No fixed disk is attached: its parameter table says no cylinders, no heads.
constexpr std::array<uint8_t, 16> kNoFixedDisk{};

// The 8 x 8 characters of the graphics modes, 00h-7Fh then 80h-FFh. The
// modes are not drawn, so the glyphs are blank.
constexpr size_t kGraphicsCharacterBytes = 256 * 8;
constexpr std::array<uint8_t, kGraphicsCharacterBytes> kGraphicsCharacters{};
constexpr auto kUpperGraphicsCharacters = std::span(kGraphicsCharacters).subspan(kGraphicsCharacterBytes / 2);

enum class Kind {
  Return,             // nothing is there: the handler returns at once
  EndOfInterrupt,     // a device's interrupt on the first controller
  EndOfSlaveInterrupt,  // a device's interrupt on the second controller
  Data,               // a pointer to a table
};

struct Vector {
  uint8_t number;
  const char* name;
  Kind kind;
  uint16_t entry;                   // offset in the BIOS segment
  std::span<const uint8_t> data{};  // for Kind::Data
};

constexpr Vector kVectors[] = {
    {0x01, "BIOS single step", Kind::Return, 0xFF47},
    {0x02, "BIOS non-maskable interrupt", Kind::Return, 0xE2C3},
    {0x03, "BIOS breakpoint", Kind::Return, 0xFF48},
    {0x04, "BIOS overflow", Kind::Return, 0xFF49},
    {0x06, "BIOS invalid opcode", Kind::Return, 0xFF4A},
    {0x07, "BIOS no coprocessor", Kind::Return, 0xFF4B},
    {0x0A, "BIOS IRQ 2", Kind::EndOfInterrupt, 0xFF20},
    {0x0B, "BIOS IRQ 3", Kind::EndOfInterrupt, 0xFF21},
    {0x0C, "BIOS IRQ 4", Kind::EndOfInterrupt, 0xFF22},
    {0x0D, "BIOS IRQ 5", Kind::EndOfInterrupt, 0xFF23},
    {0x0E, "BIOS IRQ 6", Kind::EndOfInterrupt, 0xFF24},
    {0x0F, "BIOS IRQ 7", Kind::EndOfInterrupt, 0xFF25},
    {0x18, "BIOS no ROM BASIC", Kind::Return, 0xFF4C},
    {0x19, "BIOS bootstrap", Kind::Return, 0xE6F2},
    {0x1D, "BIOS video parameters", Kind::Data, 0xF0A4, kVideoParameters},
    {0x1E, "BIOS diskette parameters", Kind::Data, 0xEFC7, kDisketteParameters},
    {0x1F, "BIOS graphics characters 80h-FFh", Kind::Data, 0xC400, kUpperGraphicsCharacters},
    {0x41, "BIOS first fixed disk parameters", Kind::Data, 0xE401, kNoFixedDisk},
    {0x43, "BIOS graphics characters", Kind::Data, 0xC000, kGraphicsCharacters},
    {0x46, "BIOS second fixed disk parameters", Kind::Data, 0xE411, kNoFixedDisk},
    {0x70, "BIOS IRQ 8", Kind::EndOfSlaveInterrupt, 0xFF28},
    {0x71, "BIOS IRQ 9", Kind::EndOfSlaveInterrupt, 0xFF29},
    {0x72, "BIOS IRQ 10", Kind::EndOfSlaveInterrupt, 0xFF2A},
    {0x73, "BIOS IRQ 11", Kind::EndOfSlaveInterrupt, 0xFF2B},
    {0x74, "BIOS IRQ 12", Kind::EndOfSlaveInterrupt, 0xFF2C},
    {0x75, "BIOS IRQ 13", Kind::EndOfSlaveInterrupt, 0xFF2D},
    {0x76, "BIOS IRQ 14", Kind::EndOfSlaveInterrupt, 0xFF2E},
    {0x77, "BIOS IRQ 15", Kind::EndOfSlaveInterrupt, 0xFF2F},
};

NativeCode handlerOf(Machine& machine, Kind kind) {
  switch (kind) {
    case Kind::EndOfInterrupt: return [&machine](Regs&) { machine.out(kMasterController, kEndOfInterrupt); };
    case Kind::EndOfSlaveInterrupt:
      return [&machine](Regs&) {
        machine.out(kSlaveController, kEndOfInterrupt);
        machine.out(kMasterController, kEndOfInterrupt);
      };
    default: return [](Regs&) {};
  }
}

}  // namespace

void installVectors(Bios& bios) {
  Machine& machine = bios.machine();
  for (const Vector& v : kVectors) {
    if (v.kind != Kind::Data) {
      placeService(bios, v.number, v.entry, v.name, handlerOf(machine, v.kind));
      continue;
    }
    machine.memory().write(kBiosSegment, v.entry, v.data);
    machine.setVector(v.number, {v.entry, kBiosSegment});
  }
}

}  // namespace pc
