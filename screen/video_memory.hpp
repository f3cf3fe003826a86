#pragma once
// Cell accesses to text video memory. On a colour graphics adapter every
// access waits for the start of a vertical retrace, with interrupts disabled
// from then until the access is made, so that the display shows no snow;
// elsewhere the accesses are made directly, and a run of cells on one row is
// copied at once.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/core/machine.hpp"

namespace screen {

class VideoMemory {
 public:
  // retracePort: 3DAh to wait for the retrace, 0 not to.
  VideoMemory(pc::Machine& machine, uint16_t segment, uint16_t retracePort)
      : machine_(machine), segment_(segment), retracePort_(retracePort) {}

  uint16_t segment() const { return segment_; }
  uint16_t retracePort() const { return retracePort_; }

  uint16_t readCell(uint16_t offset);
  uint8_t readCharacter(uint16_t offset);
  void writeCell(uint16_t offset, uint16_t cell);
  void writeCharacter(uint16_t offset, uint8_t character);
  void writeAttribute(uint16_t offset, uint8_t attribute);
  // The character in the attribute, or the character alone for attribute 255.
  void put(uint16_t offset, uint8_t character, int attribute);

  // Runs of consecutive cells from offset on, as the single accesses above
  // would make them one after another.
  void readCells(uint16_t offset, std::span<uint16_t> cells);
  void writeCells(uint16_t offset, std::span<const uint16_t> cells);
  // The characters in the attribute (255: the characters alone).
  void putText(uint16_t offset, std::span<const uint8_t> characters, int attribute);
  // count cells of the character in the attribute (255: the character alone).
  void fill(uint16_t offset, size_t count, uint8_t character, int attribute);
  void writeAttributes(uint16_t offset, size_t count, uint8_t attribute);

 private:
  void waitForRetrace();
  void endAccess();
  // Whether count cells from offset can be copied at once: no retrace to
  // wait for, and the run does not wrap at the end of the segment.
  bool direct(uint16_t offset, size_t count) const {
    return retracePort_ == 0 && offset + count * 2 <= 0x10000;
  }
  uint8_t* bytesAt(uint16_t offset) { return &machine_.memory().at(pc::Memory::linear(segment_, offset)); }

  pc::Machine& machine_;
  uint16_t segment_;
  uint16_t retracePort_;
};

constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourStatusPort = 0x3DA;
constexpr uint16_t kMonochromeStatusPort = 0x3BA;

// Attribute 255 in a character-writing operation: keep the attributes on the screen.
constexpr int kKeepAttribute = 255;

}  // namespace screen
