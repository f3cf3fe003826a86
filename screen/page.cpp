// Where an operation's cells lie: the video segment, the display page and
// the length of a screen row, read afresh from the BIOS on every call.
#include "pc/core/regs.hpp"
#include "screen/bios_data.hpp"
#include "screen/kit.hpp"

namespace screen {

namespace {
constexpr int kActivePage = -1;
}

// INT 10h function 0Fh: columns in AH, active page in BH.
Kit::VideoMode Kit::readVideoMode() {
  pc::Regs r;
  r.ax = 0x0F00;
  machine_.interrupt(0x10, r);
  return {r.ah(), r.bh()};
}

// Page k starts k page sizes (the BIOS word at 0040:004Ch) above the video segment.
Kit::Page Kit::pageOf(const VideoMemory& adapter, int page) {
  VideoMode mode = readVideoMode();
  int number = page == kActivePage ? mode.activePage : page & 0xFF;
  uint16_t paragraphs = machine_.memory().read16(bios_data::kSegment, bios_data::kPageSize) / 16;
  uint16_t segment = static_cast<uint16_t>(adapter.segment() + number * paragraphs);
  return Page{VideoMemory(machine_, segment, adapter.retracePort()), static_cast<uint16_t>(2 * mode.columns), number};
}

Kit::Page Kit::detectedPage(int page) {
  if (video_.videoSegment == 0) DetectMonitor();
  return pageOf(VideoMemory(machine_, video_.videoSegment, video_.retracePort), page);
}

// DrawBox and PrintAt decide the adapter on every call: the monochrome
// segment without waiting, or the colour segment, waiting for the retrace
// when no EGA or VGA BIOS answers its information call.
VideoMemory Kit::boxAdapter() {
  if (monochromeCrtc()) return VideoMemory(machine_, kMonochromeSegment, 0);
  pc::Regs r;
  r.ax = 0x1200;
  r.bx = 0x0010;
  machine_.interrupt(0x10, r);
  return VideoMemory(machine_, kColourSegment, r.bl() == 0x10 ? kColourStatusPort : 0);
}

}  // namespace screen
