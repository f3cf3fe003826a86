/*
 * Reads and writes character and attribute pairs in text video memory, one cell or a run at a
 * time. A single access is bracketed by waitForRetrace and endAccess, which do nothing when the
 * retrace port is 0. A run first asks direct whether it may work on the bytes in one go; if not,
 * it falls back to the single accesses, so both ways leave the same cells behind. The offset given
 * is that of a cell's character byte, with the attribute in the byte after it.
 */
#include "screen/video_memory.hpp"

#include <bit>
#include <cstring>

namespace screen {

namespace {
constexpr uint8_t kRetraceBit = 0x01;
}

// Waits out the retrace in progress, then for the next one to begin; the
// caller makes its access before endAccess enables interrupts again.
void VideoMemory::waitForRetrace() {
  if (retracePort_ == 0) return;
  // Joining a retrace already under way could leave too little of it for the access, so that one
  // is let pass. Interrupts stay enabled during this first wait.
  while (machine_.in(retracePort_) & kRetraceBit) {
  }
  // From here on no interrupt handler can slip in between seeing the retrace begin and making the
  // access.
  machine_.cli();
  while (!(machine_.in(retracePort_) & kRetraceBit)) {
  }
}

// Has to follow each waitForRetrace once the access is made; without it interrupts would stay
// disabled.
void VideoMemory::endAccess() {
  if (retracePort_ != 0) machine_.sti();
}

uint16_t VideoMemory::readCell(uint16_t offset) {
  waitForRetrace();
  uint16_t cell = machine_.memory().read16(segment_, offset);
  endAccess();
  return cell;
}

uint8_t VideoMemory::readCharacter(uint16_t offset) {
  waitForRetrace();
  uint8_t character = machine_.memory().read8(segment_, offset);
  endAccess();
  return character;
}

void VideoMemory::writeCell(uint16_t offset, uint16_t cell) {
  waitForRetrace();
  machine_.memory().write16(segment_, offset, cell);
  endAccess();
}

void VideoMemory::writeCharacter(uint16_t offset, uint8_t character) {
  waitForRetrace();
  machine_.memory().write8(segment_, offset, character);
  endAccess();
}

void VideoMemory::writeAttribute(uint16_t offset, uint8_t attribute) {
  waitForRetrace();
  machine_.memory().write8(segment_, static_cast<uint16_t>(offset + 1), attribute);
  endAccess();
}

// Character and attribute go out as one word, which costs a single retrace wait: 'A' (41h) in
// attribute 1Fh becomes 1F41h.
void VideoMemory::put(uint16_t offset, uint8_t character, int attribute) {
  if (attribute == kKeepAttribute)
    writeCharacter(offset, character);
  else
    writeCell(offset, static_cast<uint16_t>((attribute & 0xFF) << 8 | character));
}

void VideoMemory::readCells(uint16_t offset, std::span<uint16_t> cells) {
  // Cell by cell, each access waits for its own retrace, and the 16-bit offset goes from FFFEh on
  // to 0. Two cells at FFFCh just fit and are copied directly; three are not.
  if (!direct(offset, cells.size())) {
    for (uint16_t& cell : cells) {
      cell = readCell(offset);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  const uint8_t* bytes = bytesAt(offset);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(cells.data(), bytes, cells.size_bytes());  // a cell is a little-endian word
  } else {
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
}

void VideoMemory::writeCells(uint16_t offset, std::span<const uint16_t> cells) {
  if (!direct(offset, cells.size())) {
    for (uint16_t cell : cells) {
      writeCell(offset, cell);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  uint8_t* bytes = bytesAt(offset);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes, cells.data(), cells.size_bytes());
  } else {
    for (size_t i = 0; i < cells.size(); ++i) {
      bytes[2 * i] = static_cast<uint8_t>(cells[i]);
      bytes[2 * i + 1] = static_cast<uint8_t>(cells[i] >> 8);
    }
  }
}

void VideoMemory::putText(uint16_t offset, std::span<const uint8_t> characters, int attribute) {
  if (!direct(offset, characters.size())) {
    for (uint8_t c : characters) {
      put(offset, c, attribute);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  uint8_t* bytes = bytesAt(offset);
  if (attribute == kKeepAttribute) {
    // Only the even bytes are written, so the attributes between them stay.
    for (size_t i = 0; i < characters.size(); ++i) bytes[2 * i] = characters[i];
    return;
  }
  for (size_t i = 0; i < characters.size(); ++i) {
    bytes[2 * i] = characters[i];
    bytes[2 * i + 1] = static_cast<uint8_t>(attribute);
  }
}

void VideoMemory::fill(uint16_t offset, size_t count, uint8_t character, int attribute) {
  if (!direct(offset, count)) {
    for (size_t i = 0; i < count; ++i) {
      put(offset, character, attribute);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  uint8_t* bytes = bytesAt(offset);
  if (attribute == kKeepAttribute) {
    for (size_t i = 0; i < count; ++i) bytes[2 * i] = character;
    return;
  }
  // Four cells at a time, then the rest.
  uint8_t a = static_cast<uint8_t>(attribute);
  // Holds four equal cells, of which the last loop uses the first: a count of 10 takes two blocks
  // of four and then two single cells.
  const uint8_t cells[8] = {character, a, character, a, character, a, character, a};
  size_t i = 0;
  for (; i + 4 <= count; i += 4) std::memcpy(bytes + 2 * i, cells, sizeof cells);
  for (; i < count; ++i) std::memcpy(bytes + 2 * i, cells, 2);
}

// No value is special here: 255 is written like any other attribute.
void VideoMemory::writeAttributes(uint16_t offset, size_t count, uint8_t attribute) {
  if (!direct(offset, count)) {
    for (size_t i = 0; i < count; ++i) {
      writeAttribute(offset, attribute);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  uint8_t* bytes = bytesAt(offset);
  for (size_t i = 0; i < count; ++i) bytes[2 * i + 1] = attribute;
}

}  // namespace screen
