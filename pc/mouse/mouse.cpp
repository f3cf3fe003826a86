#include "pc/mouse/mouse.hpp"

#include <algorithm>

#include "pc/bios/bios.hpp"

namespace pc {

namespace {

constexpr int kRowHeight = 8;  // pixels per text row in every text mode

// BIOS data the driver reads to find the screen and the cell under the pointer.
constexpr uint16_t kBdaColumns = 0x004A;
constexpr uint16_t kBdaPageStart = 0x004E;
constexpr uint16_t kBdaCrtcPort = 0x0063;
constexpr uint16_t kBdaRowsMinusOne = 0x0084;

uint16_t saturatingIncrement(uint16_t count) { return count == 0xFFFF ? count : static_cast<uint16_t>(count + 1); }

int16_t clampTo(int value, int low, int high) { return static_cast<int16_t>(std::clamp(value, low, high)); }

// Reads and writes the saved state as consecutive little-endian words.
class StateBytes {
 public:
  StateBytes(Memory& memory, uint16_t seg, uint16_t off) : memory_(memory), seg_(seg), off_(off) {}
  void put(uint16_t v) {
    memory_.write16(seg_, off_, v);
    off_ = static_cast<uint16_t>(off_ + 2);
  }
  uint16_t get() {
    uint16_t v = memory_.read16(seg_, off_);
    off_ = static_cast<uint16_t>(off_ + 2);
    return v;
  }

 private:
  Memory& memory_;
  uint16_t seg_;
  uint16_t off_;
};

}  // namespace

const std::array<MouseDriver::FunctionEntry, 11> MouseDriver::kFunctions = {{
    {0x00, &MouseDriver::reset},
    {0x01, &MouseDriver::showCursor},
    {0x02, &MouseDriver::hideCursor},
    {0x03, &MouseDriver::positionAndButtons},
    {0x04, &MouseDriver::setPosition},
    {0x05, &MouseDriver::pressInfo},
    {0x06, &MouseDriver::releaseInfo},
    {0x0A, &MouseDriver::setTextCursor},
    {0x15, &MouseDriver::stateSize},
    {0x16, &MouseDriver::saveState},
    {0x17, &MouseDriver::restoreState},
}};

MouseDriver::MouseDriver(Machine& machine) : machine_(machine) {}

void MouseDriver::install() {
  FarPtr entry{kMouseEntry, kMouseSegment};
  machine_.place(entry, "mouse driver", [this](Regs& r) { service(r); });
  machine_.setVector(0x33, entry);
  machine_.mouseEvent = [this](const HardwareEvent& e) { pointerEvent(e); };
  resetState();
}

void MouseDriver::service(Regs& r) {
  for (const FunctionEntry& f : kFunctions) {
    if (f.number == r.ax) {
      (this->*f.handler)(r);
      return;
    }
  }
  // Functions the driver does not provide leave the registers as they are.
}

// ---- the functions ----

void MouseDriver::reset(Regs& r) {
  resetState();
  r.ax = 0xFFFF;
  r.bx = 2;
}

void MouseDriver::showCursor(Regs&) {
  if (state_.cursorCounter >= 0) return;
  ++state_.cursorCounter;
  drawCursor();
}

void MouseDriver::hideCursor(Regs&) {
  removeCursor();
  if (state_.cursorCounter > INT16_MIN) --state_.cursorCounter;
}

void MouseDriver::positionAndButtons(Regs& r) {
  r.bx = state_.buttons;
  r.cx = static_cast<uint16_t>(state_.x);
  r.dx = static_cast<uint16_t>(state_.y);
  machine_.idlePoll();
}

void MouseDriver::setPosition(Regs& r) { moveTo(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx)); }

void MouseDriver::pressInfo(Regs& r) { buttonInfo(r, state_.presses); }

void MouseDriver::releaseInfo(Regs& r) { buttonInfo(r, state_.releases); }

// BX selects the button (0 left, 1 right, 2 middle); reading its count clears it.
void MouseDriver::buttonInfo(Regs& r, std::array<ButtonRecord, 3>& records) {
  uint16_t button = r.bx;
  r.ax = state_.buttons;
  if (button >= records.size()) {
    r.bx = r.cx = r.dx = 0;
    return;
  }
  ButtonRecord& record = records[button];
  r.bx = record.count;
  r.cx = static_cast<uint16_t>(record.x);
  r.dx = static_cast<uint16_t>(record.y);
  record.count = 0;
}

// Only the software cursor is provided: a request for the hardware cursor
// (BX = 1) leaves the cursor as it is.
void MouseDriver::setTextCursor(Regs& r) {
  if (r.bx != 0) return;
  removeCursor();
  state_.screenMask = r.cx;
  state_.cursorMask = r.dx;
  drawCursor();
}

void MouseDriver::stateSize(Regs& r) { r.bx = kMouseStateBytes; }

void MouseDriver::saveState(Regs& r) {
  StateBytes out(machine_.memory(), r.es, r.dx);
  out.put(static_cast<uint16_t>(state_.x));
  out.put(static_cast<uint16_t>(state_.y));
  out.put(state_.buttons);
  out.put(static_cast<uint16_t>(state_.cursorCounter));
  out.put(state_.screenMask);
  out.put(state_.cursorMask);
  out.put(static_cast<uint16_t>(state_.width));
  out.put(static_cast<uint16_t>(state_.height));
  out.put(static_cast<uint16_t>(state_.cellWidth));
  for (const auto* records : {&state_.presses, &state_.releases}) {
    for (const ButtonRecord& b : *records) {
      out.put(b.count);
      out.put(static_cast<uint16_t>(b.x));
      out.put(static_cast<uint16_t>(b.y));
    }
  }
}

// The bytes come from a program's buffer: every value is brought back into
// the range the driver works with.
void MouseDriver::restoreState(Regs& r) {
  removeCursor();
  StateBytes in(machine_.memory(), r.es, r.dx);
  State s;
  int x = static_cast<int16_t>(in.get());
  int y = static_cast<int16_t>(in.get());
  s.buttons = static_cast<uint8_t>(in.get() & 7);
  s.cursorCounter = std::min<int16_t>(static_cast<int16_t>(in.get()), 0);
  s.screenMask = in.get();
  s.cursorMask = in.get();
  s.width = clampTo(static_cast<int16_t>(in.get()), 8, 0x7FF8);
  s.height = clampTo(static_cast<int16_t>(in.get()), kRowHeight, 0x7FF8);
  s.cellWidth = in.get() == 16 ? 16 : 8;
  s.x = clampTo(x, 0, s.width - 1);
  s.y = clampTo(y, 0, s.height - 1);
  for (auto* records : {&s.presses, &s.releases}) {
    for (ButtonRecord& b : *records) {
      b.count = in.get();
      b.x = static_cast<int16_t>(in.get());
      b.y = static_cast<int16_t>(in.get());
    }
  }
  state_ = s;
  drawCursor();
}

// ---- pointer and buttons ----

// The virtual screen follows the text mode in force: 8 pixels per row, 8 per
// column (16 in 40-column modes).
void MouseDriver::resetState() {
  removeCursor();
  const Memory& m = machine_.memory();
  int columns = m.read16(kBiosDataSegment, kBdaColumns);
  if (columns == 0) columns = 80;
  int rowsByte = m.read8(kBiosDataSegment, kBdaRowsMinusOne);
  int rows = rowsByte == 0 ? 25 : rowsByte + 1;  // older adapters leave the byte at 0
  State s;
  s.cellWidth = columns <= 40 ? 16 : 8;
  s.width = clampTo(columns * s.cellWidth, 8, 0x7FF8);
  s.height = static_cast<int16_t>(rows * kRowHeight);
  s.x = static_cast<int16_t>(s.width / 2);
  s.y = static_cast<int16_t>(s.height / 2);
  s.buttons = state_.buttons;  // the buttons held stay held
  state_ = s;
}

void MouseDriver::pointerEvent(const HardwareEvent& e) {
  if (e.kind == HardwareEvent::Kind::MousePosition) moveTo(e.x, e.y);
  if (e.kind == HardwareEvent::Kind::MouseButtons) buttonsChanged(e.buttons);
}

void MouseDriver::buttonsChanged(uint8_t bits) {
  bits &= 7;
  for (size_t i = 0; i < 3; ++i) {
    uint8_t bit = static_cast<uint8_t>(1u << i);
    bool was = state_.buttons & bit;
    bool now = bits & bit;
    if (was == now) continue;
    ButtonRecord& record = now ? state_.presses[i] : state_.releases[i];
    record.count = saturatingIncrement(record.count);
    record.x = state_.x;
    record.y = state_.y;
  }
  state_.buttons = bits;
}

// The cursor is redrawn only when the pointer reaches another cell.
void MouseDriver::moveTo(int px, int py) {
  int16_t nx = clampTo(px, 0, state_.width - 1);
  int16_t ny = clampTo(py, 0, state_.height - 1);
  bool otherCell = nx / state_.cellWidth != state_.x / state_.cellWidth || ny / kRowHeight != state_.y / kRowHeight;
  if (otherCell) removeCursor();
  state_.x = nx;
  state_.y = ny;
  if (otherCell) drawCursor();
}

// ---- the software text cursor ----

void MouseDriver::drawCursor() {
  if (state_.cursorCounter != 0 || cursor_.drawn) return;
  Memory& m = machine_.memory();
  int columns = m.read16(kBiosDataSegment, kBdaColumns);
  if (columns == 0) columns = 80;
  int column = state_.x / state_.cellWidth;
  int row = state_.y / kRowHeight;
  if (column >= columns) return;
  long offset = m.read16(kBiosDataSegment, kBdaPageStart) + (long{row} * columns + column) * 2;
  if (offset > 0xFFFE) return;
  cursor_.segment = m.read16(kBiosDataSegment, kBdaCrtcPort) == 0x3B4 ? 0xB000 : 0xB800;
  cursor_.offset = static_cast<uint16_t>(offset);
  cursor_.savedCell = m.read16(cursor_.segment, cursor_.offset);
  m.write16(cursor_.segment, cursor_.offset,
            static_cast<uint16_t>((cursor_.savedCell & state_.screenMask) ^ state_.cursorMask));
  cursor_.drawn = true;
}

// Puts back the cell as the driver saved it, whatever was written there since.
void MouseDriver::removeCursor() {
  if (!cursor_.drawn) return;
  machine_.memory().write16(cursor_.segment, cursor_.offset, cursor_.savedCell);
  cursor_.drawn = false;
}

}  // namespace pc
