// The CRT controller's index and data ports (3B4h/3B5h and 3D4h/3D5h), for
// programs that set the cursor or the display start without the BIOS. The
// cursor shape (0Ah, 0Bh), the start address (0Ch, 0Dh: the active page's
// start) and the cursor location (0Eh, 0Fh) are the BIOS data area's, so
// that what a program sets through the ports is what the BIOS, the display
// and the resident programs see; the other registers hold what was written.
#include <array>
#include <memory>

#include "pc/bios/data_area.hpp"
#include "pc/bios/services.hpp"

namespace pc {

namespace {

constexpr uint8_t kCursorStart = 0x0A, kCursorEnd = 0x0B, kStartHigh = 0x0C, kStartLow = 0x0D, kLocationHigh = 0x0E,
                  kLocationLow = 0x0F;

class CrtController {
 public:
  explicit CrtController(Memory& m) : m_(m) {}

  void select(uint8_t index) { index_ = index & 0x1F; }
  uint8_t selected() const { return index_; }

  uint8_t read() const {
    switch (index_) {
      case kCursorStart: return static_cast<uint8_t>(bda::read16(m_, bda::kCursorShape) >> 8);
      case kCursorEnd: return static_cast<uint8_t>(bda::read16(m_, bda::kCursorShape));
      case kStartHigh: return static_cast<uint8_t>(start() >> 8);
      case kStartLow: return static_cast<uint8_t>(start());
      case kLocationHigh: return static_cast<uint8_t>(location() >> 8);
      case kLocationLow: return static_cast<uint8_t>(location());
      default: return registers_[index_];
    }
  }

  void write(uint8_t value) {
    uint16_t shape = bda::read16(m_, bda::kCursorShape);
    switch (index_) {
      case kCursorStart: bda::write16(m_, bda::kCursorShape, static_cast<uint16_t>((shape & 0x00FF) | value << 8)); break;
      case kCursorEnd: bda::write16(m_, bda::kCursorShape, static_cast<uint16_t>((shape & 0xFF00) | value)); break;
      case kStartHigh: setStart(static_cast<uint16_t>((start() & 0x00FF) | value << 8)); break;
      case kStartLow: setStart(static_cast<uint16_t>((start() & 0xFF00) | value)); break;
      case kLocationHigh: setLocation(static_cast<uint16_t>((location() & 0x00FF) | value << 8)); break;
      case kLocationLow: setLocation(static_cast<uint16_t>((location() & 0xFF00) | value)); break;
      default: registers_[index_] = value; break;
    }
  }

 private:
  // Where the display starts, in characters from the start of video memory.
  uint16_t start() const { return static_cast<uint16_t>(bda::read16(m_, bda::kPageStart) / 2); }
  void setStart(uint16_t start) { bda::write16(m_, bda::kPageStart, static_cast<uint16_t>(start * 2)); }

  // The cursor as a character offset in video memory, from the active page's start.
  uint16_t location() const {
    uint16_t columns = bda::read16(m_, bda::kColumns);
    uint16_t position = bda::read16(m_, cursorField());
    return static_cast<uint16_t>(bda::read16(m_, bda::kPageStart) / 2 + (position >> 8) * columns + (position & 0xFF));
  }

  void setLocation(uint16_t location) {
    uint16_t columns = bda::read16(m_, bda::kColumns);
    if (columns == 0) return;
    auto cell = static_cast<uint16_t>(location - bda::read16(m_, bda::kPageStart) / 2);
    auto row = static_cast<uint16_t>(cell / columns), column = static_cast<uint16_t>(cell % columns);
    if (row > 0xFF) return;  // off every page: the cursor is not shown; the BIOS keeps its own
    bda::write16(m_, cursorField(), static_cast<uint16_t>(row << 8 | column));
  }

  uint16_t cursorField() const {
    return static_cast<uint16_t>(bda::kCursorPositions + 2 * (bda::read8(m_, bda::kActivePage) & 7));
  }

  Memory& m_;
  uint8_t index_ = 0;
  std::array<uint8_t, 32> registers_{};
};

}  // namespace

void installCrtController(Bios& bios) {
  Machine& machine = bios.machine();
  auto crtc = std::make_shared<CrtController>(machine.memory());
  for (uint16_t base : {uint16_t{0x3B4}, uint16_t{0x3D4}}) {
    machine.connectPort(base, {[crtc] { return crtc->selected(); }, [crtc](uint8_t v) { crtc->select(v); }});
    machine.connectPort(static_cast<uint16_t>(base + 1),
                        {[crtc] { return crtc->read(); }, [crtc](uint8_t v) { crtc->write(v); }});
  }
}

}  // namespace pc
