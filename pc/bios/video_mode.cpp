/*
 * Keeps the data area's description of the text screen consistent when the mode or the font
 * changes. Setting a mode writes the whole description from the display's configuration, while
 * loading a font keeps the mode and columns and recomputes what follows from the character height.
 * The helpers read the mode and page size back from the data area, so those fields must be stored
 * before a helper depends on them.
 */
#include "pc/bios/video_mode.hpp"

#include "pc/bios/data_area.hpp"
#include "pc/bios/display.hpp"
#include "pc/bios/text_geometry.hpp"

namespace pc {

namespace {

constexpr uint16_t kBlank = 0x0720;  // a blank in light grey on black
constexpr uint16_t kColourMemory = 0x8000;  // at B800h
constexpr uint8_t kMaxPages = 8;

bool canShow(const DisplayConfiguration& d, uint8_t mode) {
  if (mode == kMonochromeMode) return d.monochromeMode;
  return mode <= 3 && d.colourModes;
}

// The standard cursor: the two lines above the bottom of the character cell.
uint16_t cursorShapeFor(uint8_t charHeight) {
  switch (charHeight) {
    case 8: return 0x0607;
    case 16: return 0x0D0E;
    default: return 0x0B0C;
  }
}

// Replaces only the two video bits of the equipment word. The 40-column modes get the 80-column
// colour setting as well.
void setEquipmentVideo(Memory& m, bool monochrome) {
  uint16_t equipment = bda::read16(m, bda::kEquipment) & ~0x0030;
  equipment |= monochrome ? 0x0030 : 0x0020;
  bda::write16(m, bda::kEquipment, static_cast<uint16_t>(equipment));
}

// Size in bytes, chosen by the stored mode rather than by an argument.
uint16_t textMemory(const Machine& machine) {
  if (bda::read8(machine.memory(), bda::kVideoMode) != kMonochromeMode) return kColourMemory;
  return displayConfiguration(machine.config().display).monochromeMemory;
}

// Clears every page, not just the one shown: colour memory is 8000h bytes, so 4000h cells.
void clearTextMemory(Machine& machine) {
  Memory& m = machine.memory();
  m.fillWords(TextGeometry::current(m).segment, 0, textMemory(machine) / 2, kBlank);
}

// Scan lines the display shows a font of this height in.
int scanLinesFor(const DisplayConfiguration& d, uint8_t modeCharHeight, uint8_t charHeight) {
  // With 400 lines the 16-line font gives 25 rows and the 8-line font 50; 350 lines keep 25 rows
  // for the 14-line font.
  if (d.vgaFonts) return charHeight == 14 ? 350 : 400;
  return modeCharHeight * 25;
}

}  // namespace

// An 80 x 25 page of 1000h bytes fits 8 times into colour memory, an 80 x 50 page of 2000h only 4
// times. At 40 x 25 there is room for 16, cut to the 8 that have cursor slots. A page size of 0
// must not reach the division.
uint8_t pageCount(const Machine& machine) {
  uint16_t pageSize = bda::read16(machine.memory(), bda::kPageSize);
  if (pageSize == 0) return 1;
  int pages = textMemory(machine) / pageSize;
  return static_cast<uint8_t>(pages < kMaxPages ? pages : kMaxPages);
}

bool setVideoMode(Machine& machine, uint8_t mode, bool clearScreen) {
  const DisplayConfiguration& d = displayConfiguration(machine.config().display);
  // A mode the display cannot show is refused before anything is written, so the current one stays
  // intact.
  if (!canShow(d, mode)) return false;
  Memory& m = machine.memory();
  bool monochrome = mode == kMonochromeMode;
  int columns = mode <= 1 ? 40 : 80;
  uint8_t charHeight = monochrome ? d.monochromeCharHeight : d.colourCharHeight;
  bda::write8(m, bda::kVideoMode, mode);
  bda::write16(m, bda::kColumns, static_cast<uint16_t>(columns));
  bda::write16(m, bda::kPageSize, textPageSize(columns, 25));
  bda::write16(m, bda::kPageStart, 0);
  for (uint16_t page = 0; page < 8; ++page) bda::write16(m, static_cast<uint16_t>(bda::kCursorPositions + page * 2), 0);
  bda::write16(m, bda::kCursorShape, monochrome ? 0x0B0C : 0x0607);
  bda::write8(m, bda::kActivePage, 0);
  bda::write16(m, bda::kCrtPort, monochrome ? 0x3B4 : 0x3D4);
  bda::write8(m, bda::kRowsMinusOne, 24);
  bda::write16(m, bda::kCharHeight, charHeight);
  setEquipmentVideo(m, monochrome);
  // Clearing comes last because it finds the segment and size through the CRT port and mode stored
  // above.
  if (clearScreen) clearTextMemory(machine);
  return true;
}

bool loadTextFont(Machine& machine, uint8_t charHeight) {
  const DisplayConfiguration& d = displayConfiguration(machine.config().display);
  if (!d.egaBios || (charHeight == 16 && !d.vgaFonts)) return false;
  Memory& m = machine.memory();
  bool monochrome = bda::read8(m, bda::kVideoMode) == kMonochromeMode;
  uint8_t modeCharHeight = monochrome ? d.monochromeCharHeight : d.colourCharHeight;
  // A mode with 14-line characters has 350 lines without VGA fonts, so an 8-line font gives 43
  // rows; the remainder is dropped.
  int rows = scanLinesFor(d, modeCharHeight, charHeight) / charHeight;
  int columns = bda::read16(m, bda::kColumns);
  uint16_t pageSize = textPageSize(columns, rows);
  bda::write8(m, bda::kRowsMinusOne, static_cast<uint8_t>(rows - 1));
  bda::write16(m, bda::kCharHeight, charHeight);
  bda::write16(m, bda::kPageSize, pageSize);
  // The active page keeps its number but its start moves with the page size: page 1 goes from
  // 1000h to 2000h when 80 x 25 becomes 80 x 50.
  bda::write16(m, bda::kPageStart, static_cast<uint16_t>(bda::read8(m, bda::kActivePage) * pageSize));
  bda::write16(m, bda::kCursorShape, cursorShapeFor(charHeight));
  return true;
}

}  // namespace pc
