// Finding the display adapter and monitor, once per program.
#include "pc/core/regs.hpp"
#include "screen/bios_data.hpp"
#include "screen/kit.hpp"

namespace screen {

namespace {

constexpr int kHerculesReadings = 32768;
constexpr uint8_t kVerticalSyncBit = 0x80;  // toggles on a Hercules card only

// Active display codes of the display combination call.
constexpr uint8_t kVgaMonochromeDisplay = 0x07;
constexpr uint8_t kVgaColourDisplay = 0x08;
constexpr uint8_t kMcgaMonochromeDisplay = 0x0B;

}  // namespace

MonitorType Kit::DetectMonitor() {
  if (video_.monitorType != 0) return video_.monitorType;
  video_.videoSegment = kColourSegment;
  MonitorType type = 0;
  if (monochromeCrtc()) {
    video_.videoSegment = kMonochromeSegment;
    if (detectHercules()) type = kHercules;
  }
  if (type == 0) type = detectFromDisplayCombination();
  if (type == 0) type = detectFromEgaInformation();
  if (type == 0) type = detectRemaining();
  video_.monitorType = type;
  return type;
}

bool Kit::monochromeCrtc() const {
  return machine_.memory().read8(bios_data::kSegment, bios_data::kCrtcPortLow) == bios_data::kMonochromeCrtc;
}

bool Kit::detectHercules() {
  uint8_t first = machine_.in(kMonochromeStatusPort) & kVerticalSyncBit;
  for (int i = 0; i < kHerculesReadings; ++i) {
    if ((machine_.in(kMonochromeStatusPort) & kVerticalSyncBit) != first) return true;
  }
  return false;
}

// INT 10h 1A00h: a VGA BIOS answers AL = 1Ah with the active display in BL.
MonitorType Kit::detectFromDisplayCombination() {
  pc::Regs r;
  r.ax = 0x1A00;
  machine_.interrupt(0x10, r);
  if (r.al() != 0x1A) return 0;
  if (r.bl() == kVgaMonochromeDisplay) return monochromeCrtc() ? kVgaMonochrome : kVgaMonochromeInColourMode;
  if (r.bl() == kVgaColourDisplay) return monochromeCrtc() ? kVgaMonochrome : kVgaColour;
  return 0;
}

// INT 10h 12h, BL = 10h: an EGA BIOS changes BL; BH is non-zero in a
// monochrome mode, CL holds the switch settings.
MonitorType Kit::detectFromEgaInformation() {
  pc::Regs r;
  r.ax = 0x1200;
  r.bx = 0x0010;
  machine_.interrupt(0x10, r);
  if (r.bl() == 0x10) return 0;
  bool monochromeMode = r.bh() != 0;
  if ((r.cl() & 6) == 6) return monochromeMode ? 0 : kEgaStandardColour;
  return monochromeMode ? kEgaMonochrome : kEgaEnhancedColour;
}

// Neither VGA nor EGA: a monochrome adapter, a colour graphics adapter (the
// one display whose accesses wait for the retrace), or an MCGA.
MonitorType Kit::detectRemaining() {
  if (monochromeCrtc()) return kMonochromeAdapter;
  pc::Regs r;
  r.ax = 0x1A00;
  machine_.interrupt(0x10, r);
  if (r.al() == 0) {
    video_.retracePort = kColourStatusPort;
    return kColourGraphicsAdapter;
  }
  video_.retracePort = 0;
  return r.bl() == kMcgaMonochromeDisplay ? kMcgaMonochrome : kMcgaColour;
}

}  // namespace screen
