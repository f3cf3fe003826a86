#include "host/foreground/screen_mirror.hpp"

#include "host/foreground/cell_attributes.hpp"
#include "pc/bios/data_area.hpp"
#include "pc/bios/text_geometry.hpp"

namespace foreground {

namespace {

constexpr uint16_t kHiddenCursor = 0x2000;     // start line with bit 5: no cursor
constexpr uint16_t kColourCursor = 0x0607;     // the BIOS default in colour text modes
constexpr uint32_t kRightHalfOfWide = 0xFFFFFFFF;

uint16_t ShapeShown(uint16_t shape) { return (shape & kHiddenCursor) ? kColourCursor : shape; }

}  // namespace

ScreenMirror::ScreenMirror(pc::Machine& machine)
    : machine_(machine),
      monochrome_(pc::bda::read8(machine.memory(), pc::bda::kCrtPort) == 0xB4),
      startShape_(pc::bda::read16(machine.memory(), pc::bda::kCursorShape)),
      visibleShape_(ShapeShown(startShape_)) {
  pc::TextGeometry geometry = pc::TextGeometry::current(machine.memory());
  image_.rows = geometry.rows;
  image_.columns = geometry.columns;
  image_.cells.assign(static_cast<size_t>(geometry.rows * geometry.columns), 0x0720);
}

void ScreenMirror::update(TerminalModel& model) { update(model, model.takeChangedRows()); }

void ScreenMirror::update(const TerminalModel& model, const std::vector<bool>& changed) {
  for (int row = 0; row < model.rows(); ++row)
    if (changed[static_cast<size_t>(row)]) writeRow(model, row);
  placeCursor(model);
}

void ScreenMirror::writeRow(const TerminalModel& model, int row) {
  pc::Memory& memory = machine_.memory();
  pc::TextGeometry geometry = pc::TextGeometry::current(memory);
  if (row >= geometry.rows) return;
  uint16_t pageStart = pc::bda::read16(memory, pc::bda::kPageStart);
  int columns = std::min(model.columns(), geometry.columns);
  for (int column = 0; column < columns; ++column) {
    VTermScreenCell cell = model.cell(row, column);
    uint32_t character = cell.chars[0];
    // A wide character has no code page 437 glyph: both its halves are blank.
    bool blank = character == 0 || character == kRightHalfOfWide || cell.width > 1;
    uint8_t byte = blank ? ' ' : PcCharacter(character);
    uint8_t attribute = PcAttribute(cell, monochrome_);
    uint16_t at = geometry.cellOffset(pageStart, row, column);
    memory.write8(geometry.segment, at, byte);
    memory.write8(geometry.segment, static_cast<uint16_t>(at + 1), attribute);
    if (row < image_.rows && column < image_.columns)
      image_.cells[static_cast<size_t>(row * image_.columns + column)] = static_cast<uint16_t>(attribute << 8 | byte);
  }
}

void ScreenMirror::giveBackCursorShape() {
  if (!cursorKnown_ || cursorShown_) return;
  pc::Regs shape;
  shape.setAh(0x01);
  shape.cx = startShape_;
  machine_.interrupt(0x10, shape);
}

void ScreenMirror::placeCursor(const TerminalModel& model) {
  VTermPos at = model.cursor();
  bool shown = model.cursorVisible();
  if (cursorKnown_ && at.row == cursorRow_ && at.col == cursorColumn_ && shown == cursorShown_) return;
  uint8_t page = pc::bda::read8(machine_.memory(), pc::bda::kActivePage);
  pc::Regs position;
  position.setAh(0x02);
  position.setBh(page);
  position.setDh(static_cast<uint8_t>(at.row));
  position.setDl(static_cast<uint8_t>(std::min(at.col, model.columns() - 1)));
  machine_.interrupt(0x10, position);
  if (!cursorKnown_ || shown != cursorShown_) {
    pc::Regs shape;
    shape.setAh(0x01);
    shape.cx = shown ? visibleShape_ : kHiddenCursor;
    machine_.interrupt(0x10, shape);
  }
  image_.cursorRow = at.row;
  image_.cursorColumn = std::min(at.col, model.columns() - 1);
  image_.cursorVisible = shown;
  cursorRow_ = at.row;
  cursorColumn_ = at.col;
  cursorShown_ = shown;
  cursorKnown_ = true;
}

}  // namespace foreground
