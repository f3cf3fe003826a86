/*
 * Turns a terminal model's screen into PC text cells and copies a window of them into video
 * memory, with the cursor set through the BIOS. Changed rows are first only flagged in untaken_,
 * then converted into whole_ when the window, the cursor's row or a caller of whole() needs them.
 * An update takes the cursor, chooses the window from it, writes the rows affected and places the
 * cursor last, because its position is relative to that window. image_ keeps a copy of what was
 * written. The model is held by pointer after an update or resize, so it must outlive later calls
 * that convert rows.
 */
#include "host/foreground/screen_mirror.hpp"

#include <algorithm>
#include <vector>

#include "host/foreground/cell_attributes.hpp"
#include "host/foreground/mirror_window.hpp"
#include "pc/bios/data_area.hpp"
#include "pc/bios/text_geometry.hpp"

namespace foreground {

namespace {

constexpr uint16_t kHiddenCursor = 0x2000;     // start line with bit 5: no cursor
constexpr uint16_t kColourCursor = 0x0607;     // the BIOS default in colour text modes
constexpr uint32_t kRightHalfOfWide = 0xFFFFFFFF;
// A space (20h) in the low byte under attribute 07h in the high byte, the order of a cell in video
// memory.
constexpr uint16_t kBlank = 0x0720;

uint16_t ShapeShown(uint16_t shape) { return (shape & kHiddenCursor) ? kColourCursor : shape; }

}  // namespace

// B4h is the low byte of port 3B4h, the monochrome CRT controller's. The cursor shape has to be
// read here, before placeCursor first changes it.
ScreenMirror::ScreenMirror(pc::Machine& machine)
    : machine_(machine),
      monochrome_(pc::bda::read8(machine.memory(), pc::bda::kCrtPort) == 0xB4),
      startShape_(pc::bda::read16(machine.memory(), pc::bda::kCursorShape)),
      visibleShape_(ShapeShown(startShape_)) {
  pc::TextGeometry geometry = pc::TextGeometry::current(machine.memory());
  image_.rows = geometry.rows;
  image_.columns = geometry.columns;
  image_.cells.assign(static_cast<size_t>(geometry.rows * geometry.columns), kBlank);
  whole_ = image_;
  // No row is flagged while model_ is still null, so whole() gives blanks before the first update
  // instead of following the pointer.
  untaken_.assign(static_cast<size_t>(whole_.rows), false);
}

void ScreenMirror::update(TerminalModel& model) { update(model, model.takeChangedRows()); }

void ScreenMirror::resize(const TerminalModel& model) {
  takeScreen(model, std::vector<bool>(static_cast<size_t>(model.rows()), true));
  // With 50 child rows and 25 in the window, the top row stays within 0 to 25. The inner max keeps
  // the upper bound from going negative when the child's screen is the smaller.
  window_.row = std::clamp(window_.row, 0, std::max(0, whole_.rows - image_.rows));
  window_.column = std::clamp(window_.column, 0, std::max(0, whole_.columns - image_.columns));
}

const pc::TextScreen& ScreenMirror::whole() const {
  for (int row = 0; row < whole_.rows; ++row) takeRow(row);
  return whole_;
}

// Notes the rows changed, or all of them at a new size, as to be taken
// from the model, and takes its cursor.
bool ScreenMirror::takeScreen(const TerminalModel& model, const std::vector<bool>& changed) {
  model_ = &model;
  bool resized = whole_.rows != model.rows() || whole_.columns != model.columns();
  if (resized) {
    whole_.rows = model.rows();
    whole_.columns = model.columns();
    whole_.cells.assign(static_cast<size_t>(whole_.rows * whole_.columns), kBlank);
    // Sized before the loop below, which indexes it by the model's rows; `changed` must hold a
    // flag for each of them too.
    untaken_.assign(static_cast<size_t>(whole_.rows), true);
  }
  for (int row = 0; row < model.rows(); ++row)
    if (changed[static_cast<size_t>(row)]) untaken_[static_cast<size_t>(row)] = true;
  VTermPos at = model.cursor();
  whole_.cursorRow = at.row;
  whole_.cursorColumn = std::min(at.col, model.columns() - 1);
  whole_.cursorVisible = model.cursorVisible();
  return resized;
}

void ScreenMirror::update(const TerminalModel& model, const std::vector<bool>& changed) {
  bool resized = takeScreen(model, changed);
  takeRow(whole_.cursorRow);  // the word under the cursor places the window
  host::ScreenSpot window = WindowAround(whole_, image_.rows, image_.columns);
  // Once the window moves, every row of it shows other cells, whatever the model's flags say.
  bool moved = window != window_;
  window_ = window;
  for (int row = 0; row < image_.rows; ++row) {
    int childRow = window_.row + row;
    // The bound is tested first, since the window can reach below the child's last row, where
    // `changed` has no flag.
    bool rowChanged = childRow < model.rows() && changed[static_cast<size_t>(childRow)];
    if (moved || resized || rowChanged) writeRow(row);
  }
  placeCursor(model);
}

// The model's row as PC cells, where it changed since it was last taken.
void ScreenMirror::takeRow(int row) const {
  if (row < 0 || row >= whole_.rows || !untaken_[static_cast<size_t>(row)]) return;
  untaken_[static_cast<size_t>(row)] = false;
  for (int column = 0; column < whole_.columns; ++column) {
    VTermScreenCell cell = model_->cell(row, column);
    uint32_t character = cell.chars[0];
    // A wide character has no code page 437 glyph: both its halves are blank.
    bool blank = character == 0 || character == kRightHalfOfWide || cell.width > 1;
    uint8_t byte = blank ? ' ' : PcCharacter(character);
    uint8_t attribute = PcAttribute(cell, monochrome_);
    // Attribute 1Fh with character 41h makes 1F41h.
    whole_.cells[static_cast<size_t>(row * whole_.columns + column)] = static_cast<uint16_t>(attribute << 8 | byte);
  }
}

// Row `row` of the window into video memory.
void ScreenMirror::writeRow(int row) {
  pc::Memory& memory = machine_.memory();
  // Read afresh for each row: the text screen may have become smaller than image_ since the start,
  // and what no longer fits is not written.
  pc::TextGeometry geometry = pc::TextGeometry::current(memory);
  if (row >= geometry.rows) return;
  uint16_t pageStart = pc::bda::read16(memory, pc::bda::kPageStart);
  int childRow = window_.row + row;
  takeRow(childRow);
  for (int column = 0; column < std::min(image_.columns, geometry.columns); ++column) {
    int childColumn = window_.column + column;
    bool onChild = childRow < whole_.rows && childColumn < whole_.columns;
    uint16_t cell = onChild ? whole_.cell(childRow, childColumn) : kBlank;
    uint16_t at = geometry.cellOffset(pageStart, row, column);
    memory.write8(geometry.segment, at, static_cast<uint8_t>(cell & 0xFF));
    memory.write8(geometry.segment, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(cell >> 8));
    image_.cells[static_cast<size_t>(row * image_.columns + column)] = cell;
  }
}

void ScreenMirror::giveBackCursorShape() {
  // Nothing to do unless placeCursor last left the cursor hidden. The shape goes back exactly as
  // first read, so one hidden at the start stays hidden.
  if (!cursorKnown_ || cursorShown_) return;
  pc::Regs shape;
  shape.setAh(0x01);
  shape.cx = startShape_;
  machine_.interrupt(0x10, shape);
}

// The cursor on the window, which holds it.
void ScreenMirror::placeCursor(const TerminalModel& model) {
  int row = whole_.cursorRow - window_.row;
  int column = whole_.cursorColumn - window_.column;
  bool shown = model.cursorVisible();
  // Saves the BIOS calls when nothing differs from the last placing; until the first one,
  // cursorKnown_ forces them.
  if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_ && shown == cursorShown_) return;
  uint8_t page = pc::bda::read8(machine_.memory(), pc::bda::kActivePage);
  pc::Regs position;
  position.setAh(0x02);
  position.setBh(page);
  position.setDh(static_cast<uint8_t>(row));
  position.setDl(static_cast<uint8_t>(column));
  machine_.interrupt(0x10, position);
  // Moving the cursor leaves its shape alone, so function 01h is called only at first and when
  // visibility changes.
  if (!cursorKnown_ || shown != cursorShown_) {
    pc::Regs shape;
    shape.setAh(0x01);
    shape.cx = shown ? visibleShape_ : kHiddenCursor;
    machine_.interrupt(0x10, shape);
  }
  image_.cursorRow = row;
  image_.cursorColumn = column;
  image_.cursorVisible = shown;
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorShown_ = shown;
  cursorKnown_ = true;
}

}  // namespace foreground
