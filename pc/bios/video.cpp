// INT 10h: the video services of the text modes.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "pc/bios/data_area.hpp"
#include "pc/bios/display.hpp"
#include "pc/bios/services.hpp"
#include "pc/bios/text_geometry.hpp"
#include "pc/bios/video_mode.hpp"

namespace pc {

namespace {

constexpr uint16_t kVideoEntry = 0xF065;

// What a video function works with. It holds references and is built anew for each INT 10h call,
// so no state survives in it between calls; whatever must last goes to the data area.
struct Video {
  Bios& bios;
  Machine& machine;
  Memory& memory;
  const DisplayConfiguration& display;
};

// The mask keeps the slot within the eight stored cursors; page 9 uses the slot of page 1.
uint16_t cursorSlot(uint8_t page) { return static_cast<uint16_t>(bda::kCursorPositions + (page & 7) * 2); }

uint16_t cursorOf(const Video& v, uint8_t page) { return bda::read16(v.memory, cursorSlot(page)); }

void setCursorOf(Video& v, uint8_t page, int row, int column) {
  bda::write16(v.memory, cursorSlot(page), Regs::word(static_cast<uint8_t>(row), static_cast<uint8_t>(column)));
}

// Offset of the cell under the cursor of a page.
uint16_t cursorCell(const Video& v, const TextGeometry& g, uint8_t page) {
  uint16_t position = cursorOf(v, page);
  return g.cellOffset(g.pageOffset(page), position >> 8, position & 0xFF);
}

// ---- the window scrolls (06h, 07h) ----

struct Window {
  int top, left, bottom, right;
};

// Only the bottom and right edges are clamped to the screen. A window that starts below the
// screen, say at row 30 of 25, ends up with its bottom (24) above its top, which scrollWindow
// takes as empty.
Window windowOf(const Regs& r, const TextGeometry& g) {
  return {r.ch(), r.cl(), std::min<int>(r.dh(), g.rows - 1), std::min<int>(r.dl(), g.columns - 1)};
}

// A window row is at most 256 cells (its right column is in DL). Its cells
// are moved as one run of bytes, unless a geometry from a damaged data area
// wraps them around the end of the segment; then cell by cell.
constexpr size_t kMostRowBytes = 2 * 256;

// The sum is wider than 16 bits, so it can pass FFFFh instead of wrapping: 16 bytes at FFF0h just
// fit, 18 do not.
bool inOneRun(uint16_t offset, size_t bytes) { return offset + bytes <= 0x10000; }

void copyRow(Video& v, const TextGeometry& g, uint16_t page, const Window& w, int from, int to) {
  size_t bytes = static_cast<size_t>(w.right - w.left + 1) * 2;
  uint16_t source = g.cellOffset(page, from, w.left);
  uint16_t target = g.cellOffset(page, to, w.left);
  if (inOneRun(source, bytes) && inOneRun(target, bytes)) {
    std::array<uint8_t, kMostRowBytes> row;
    v.memory.read(g.segment, source, std::span(row.data(), bytes));
    v.memory.write(g.segment, target, std::span(row.data(), bytes));
    return;
  }
  // cellOffset cuts each offset to 16 bits, so the cells past FFFFh continue at 0000h.
  for (int column = w.left; column <= w.right; ++column)
    v.memory.write16(g.segment, g.cellOffset(page, to, column), v.memory.read16(g.segment, g.cellOffset(page, from, column)));
}

void blankRow(Video& v, const TextGeometry& g, uint16_t page, const Window& w, int row, uint8_t attribute) {
  size_t bytes = static_cast<size_t>(w.right - w.left + 1) * 2;
  uint16_t start = g.cellOffset(page, row, w.left);
  if (inOneRun(start, bytes)) {
    std::array<uint8_t, kMostRowBytes> blanks;
    for (size_t i = 0; i < bytes; i += 2) {
      // The character lies at the even byte and the attribute after it, the same order that the
      // word written cell by cell below gives.
      blanks[i] = ' ';
      blanks[i + 1] = attribute;
    }
    v.memory.write(g.segment, start, std::span<const uint8_t>(blanks.data(), bytes));
    return;
  }
  for (int column = w.left; column <= w.right; ++column)
    v.memory.write16(g.segment, g.cellOffset(page, row, column), Regs::word(attribute, ' '));
}

// Moves the window's text by lines rows (up when positive) and blanks the rows left free.
void scrollWindow(Video& v, const Window& w, int lines, uint8_t attribute) {
  TextGeometry g = TextGeometry::current(v.memory);
  if (w.top > w.bottom || w.left > w.right) return;
  // The scroll functions take no page number; they work on the page being displayed.
  uint16_t page = bda::read16(v.memory, bda::kPageStart);
  int height = w.bottom - w.top + 1;
  int count = lines < 0 ? -lines : lines;
  // A count of 0, or one larger than the window, blanks the whole window; no row is then left to
  // move.
  if (count == 0 || count > height) count = height;
  // Rows are copied starting from the edge the text moves towards, so each is read before it is
  // overwritten. Scrolling rows 2-6 up by one copies 3 to 2, 4 to 3, 5 to 4 and 6 to 5, then
  // blanks 6. The opposite order would repeat one row through the window.
  for (int i = 0; i < height - count; ++i) {
    if (lines >= 0)
      copyRow(v, g, page, w, w.top + count + i, w.top + i);
    else
      copyRow(v, g, page, w, w.bottom - count - i, w.bottom - i);
  }
  for (int i = 0; i < count; ++i) blankRow(v, g, page, w, lines >= 0 ? w.bottom - i : w.top + i, attribute);
}

// ---- teletype (0Eh) ----

void lineFeed(Video& v, const TextGeometry& g, uint8_t page, int row, int column) {
  // The column is kept, so a line feed alone goes straight down. On the last row the cursor stays
  // where it is and the text moves up instead.
  if (row + 1 < g.rows) {
    setCursorOf(v, page, row + 1, column);
    return;
  }
  // The new bottom line takes the attribute of the cell the cursor is on.
  uint8_t attribute = v.memory.read8(g.segment, static_cast<uint16_t>(cursorCell(v, g, page) + 1));
  // scrollWindow moves the displayed page, which is the one teletype passes in here.
  scrollWindow(v, {0, 0, g.rows - 1, g.columns - 1}, 1, attribute);
}

// Writes a character at the cursor of the page and moves the cursor on as a
// terminal does: bell, backspace, carriage return and line feed act, other
// characters are written (with the attribute when one is given).
void teletype(Video& v, uint8_t page, uint8_t character, std::optional<uint8_t> attribute = std::nullopt) {
  TextGeometry g = TextGeometry::current(v.memory);
  uint16_t position = cursorOf(v, page);
  int row = position >> 8;
  int column = position & 0xFF;
  switch (character) {
    case 0x07: v.bios.ringBell(); return;
    case 0x08:
      if (column > 0) setCursorOf(v, page, row, column - 1);
      return;
    case 0x0D: setCursorOf(v, page, row, 0); return;
    case 0x0A: lineFeed(v, g, page, row, column); return;
    default: break;
  }
  uint16_t cell = cursorCell(v, g, page);
  v.memory.write8(g.segment, cell, character);
  if (attribute) v.memory.write8(g.segment, static_cast<uint16_t>(cell + 1), *attribute);
  if (column + 1 < g.columns) {
    setCursorOf(v, page, row, column + 1);
    return;
  }
  setCursorOf(v, page, row, 0);
  lineFeed(v, g, page, row, 0);
}

// ---- the functions, by AH ----

void setMode(Video& v, Regs& r) { setVideoMode(v.machine, r.al() & 0x7F, (r.al() & 0x80) == 0); }

void setCursorShape(Video& v, Regs& r) { bda::write16(v.memory, bda::kCursorShape, r.cx); }

// DX already has the layout of a cursor slot, row high and column low. Pages from 8 up are ignored
// here, whereas getCursor wraps them into 0-7.
void setCursorPosition(Video& v, Regs& r) {
  if (r.bh() < 8) bda::write16(v.memory, cursorSlot(r.bh()), r.dx);
}

// The position belongs to the page asked for, but one shape serves all pages.
void getCursor(Video& v, Regs& r) {
  r.dx = cursorOf(v, r.bh());
  r.cx = bda::read16(v.memory, bda::kCursorShape);
}

// A page that does not fit in the text memory leaves everything as it was. Otherwise the page
// number and its start offset are stored together, as cursor and text are found through one or the
// other; page 2 of 80 x 25 starts at 2000h.
void selectPage(Video& v, Regs& r) {
  if (r.al() >= pageCount(v.machine)) return;
  bda::write8(v.memory, bda::kActivePage, r.al());
  bda::write16(v.memory, bda::kPageStart, TextGeometry::current(v.memory).pageOffset(r.al()));
}

void scrollUp(Video& v, Regs& r) { scrollWindow(v, windowOf(r, TextGeometry::current(v.memory)), r.al(), r.bh()); }

// AL is widened before it is negated, so counts up to 255 keep their value. An AL of 0 stays 0 and
// clears the window, just as in scrollUp.
void scrollDown(Video& v, Regs& r) {
  scrollWindow(v, windowOf(r, TextGeometry::current(v.memory)), -static_cast<int>(r.al()), r.bh());
}

// Reading the cell as a word puts the character in AL and the attribute in AH.
void readCell(Video& v, Regs& r) {
  TextGeometry g = TextGeometry::current(v.memory);
  r.ax = v.memory.read16(g.segment, cursorCell(v, g, r.bh()));
}

// Writes CX copies from the cursor on, running on through the rows; the
// cursor stays.
void writeCells(Video& v, Regs& r, bool withAttribute) {
  TextGeometry g = TextGeometry::current(v.memory);
  uint16_t off = cursorCell(v, g, r.bh());
  // The offset just advances by one cell, which is what carries the run into the next row. A CX of
  // 0 writes nothing.
  for (uint16_t i = 0; i < r.cx; ++i, off = static_cast<uint16_t>(off + 2)) {
    v.memory.write8(g.segment, off, r.al());
    if (withAttribute) v.memory.write8(g.segment, static_cast<uint16_t>(off + 1), r.bl());
  }
}

void writeCharAndAttribute(Video& v, Regs& r) { writeCells(v, r, true); }
void writeChar(Video& v, Regs& r) { writeCells(v, r, false); }
void writeTeletype(Video& v, Regs& r) { teletype(v, bda::read8(v.memory, bda::kActivePage), r.al()); }

// Writes CX characters from ES:BP at row DH, column DL of page BH, as
// teletype output: with the attribute in BL, or (AL bit 1) each followed by
// its own attribute. The cursor stays where the string ends when AL bit 0
// is set, and goes back where it was otherwise.
void writeString(Video& v, Regs& r) {
  uint8_t page = r.bh();
  if (page >= 8) return;
  bool ownAttributes = (r.al() & 0x02) != 0;
  bool moveCursor = (r.al() & 0x01) != 0;
  uint16_t before = cursorOf(v, page);
  bda::write16(v.memory, cursorSlot(page), r.dx);
  uint16_t at = r.bp;
  for (uint16_t i = 0; i < r.cx; ++i) {
    uint8_t character = v.memory.read8(r.es, at++);
    uint8_t attribute = ownAttributes ? v.memory.read8(r.es, at++) : r.bl();
    teletype(v, page, character, attribute);
  }
  if (!moveCursor) bda::write16(v.memory, cursorSlot(page), before);
}

// AL never carries the keep-the-screen bit, since setMode strips it before the mode is stored.
void getMode(Video& v, Regs& r) {
  r.setAl(bda::read8(v.memory, bda::kVideoMode));
  r.setAh(static_cast<uint8_t>(bda::read16(v.memory, bda::kColumns)));
  r.setBh(bda::read8(v.memory, bda::kActivePage));
}

// The display may refuse a font height; the caller is not told, as no register changes either way.
void loadFont(Video& v, Regs& r) {
  switch (r.al()) {
    case 0x11: loadTextFont(v.machine, 14); break;
    case 0x12: loadTextFont(v.machine, 8); break;
    case 0x14: loadTextFont(v.machine, 16); break;
    default: break;
  }
}

// Without an EGA BIOS the registers stay as they came, and a program recognises that by BL still
// holding 10h.
void egaInformation(Video& v, Regs& r) {
  if (r.bl() != 0x10 || !v.display.egaBios) return;
  r.setBh(bda::read16(v.memory, bda::kCrtPort) == 0x3B4 ? 1 : 0);
  r.setBl(0x03);  // 256 KiB of display memory
  r.setCh(0x00);  // feature bits
  r.setCl(v.display.switches);
}

// The 1Ah in AL tells the program that the function exists; a display without a code leaves AL at
// 00h.
void displayCombination(Video& v, Regs& r) {
  if (r.al() != 0x00 || v.display.displayCode == 0) return;
  r.setAl(0x1A);
  r.setBl(v.display.displayCode);
  r.setBh(0x00);  // no second display
}

using VideoFunction = void (*)(Video&, Regs&);

struct Entry {
  uint8_t function;
  VideoFunction run;
};

constexpr std::array<Entry, 16> kFunctions{{
    {0x00, setMode},
    {0x01, setCursorShape},
    {0x02, setCursorPosition},
    {0x03, getCursor},
    {0x05, selectPage},
    {0x06, scrollUp},
    {0x07, scrollDown},
    {0x08, readCell},
    {0x09, writeCharAndAttribute},
    {0x0A, writeChar},
    {0x0E, writeTeletype},
    {0x0F, getMode},
    {0x11, loadFont},
    {0x12, egaInformation},
    {0x13, writeString},
    {0x1A, displayCombination},
}};

// Each call is counted, even for a function that is not in the table; such a call leaves the
// registers unchanged.
void videoService(Bios& bios, Regs& r) {
  bios.count(0x10, r.ah());
  Machine& m = bios.machine();
  Video v{bios, m, m.memory(), displayConfiguration(m.config().display)};
  auto it = std::find_if(kFunctions.begin(), kFunctions.end(), [&r](const Entry& e) { return e.function == r.ah(); });
  if (it != kFunctions.end()) it->run(v, r);
}

}  // namespace

void installVideo(Bios& bios) {
  placeService(bios, 0x10, kVideoEntry, "BIOS video", [&bios](Regs& r) { videoService(bios, r); });
  setVideoMode(bios.machine(), displayConfiguration(bios.machine().config().display).initialMode, true);
}

}  // namespace pc
