// Faults the fuzz targets found, each pinned down on the smallest piece of
// the system that shows it (the inputs themselves are in fuzz/corpus/).
#include <gtest/gtest.h>

#include "fuzz/support/dos_call_counter.hpp"
#include "fuzz/support/help_reading.hpp"
#include "tests/hardening/help_image.hpp"
#include "tests/hardening/hostile_viewing.hpp"
#include "viewer/viewer_core.hpp"

namespace {

viewer::ViewLink LinkAt(int line, int column) {
  return {.target = 1, .line = static_cast<uint8_t>(line), .column = static_cast<uint8_t>(column), .length = 3,
          .letter = 'A'};
}

viewer::ViewerState WithLinks(std::vector<viewer::ViewLink> links, int16_t selected) {
  viewer::ViewerState state;
  state.view.links = std::move(links);
  state.view.slotCount = static_cast<uint16_t>(state.view.links.size());
  state.selected = selected;
  return state;
}

// Links of a damaged file more than 32700 position values apart: Down and Up
// still select the nearest link instead of none (link 0, outside the links).
TEST(FoundByFuzzing, UpAndDownBetweenLinksFarApartSelectTheNearest) {
  viewer::ViewerState down = WithLinks({LinkAt(1, 1), LinkAt(200, 1), LinkAt(255, 1)}, 1);
  viewer::MoveVertical(down, +1);
  EXPECT_EQ(down.selected, 2);
  viewer::ViewerState up = WithLinks({LinkAt(1, 1), LinkAt(200, 1), LinkAt(255, 1)}, 3);
  viewer::MoveVertical(up, -1);
  EXPECT_EQ(up.selected, 2);
  viewer::ViewerState fromTop = WithLinks({LinkAt(1, 1), LinkAt(255, 80)}, 2);
  viewer::MoveVertical(fromTop, -1);
  EXPECT_EQ(fromTop.selected, 1);
}

// The help-file target read 40 screens of an input and every link of each:
// with the screens sharing one record of 200 slots on 5 links, that was
// 16,000 link reads an input, and the target ran at 40 inputs a second. Now
// each record and each link is read once.
TEST(FoundByFuzzing, TheHelpFileTargetReadsEachRecordAndLinkOnce) {
  txtest::HelpBook book;
  for (int n = 1; n <= 40; ++n) book.screens.push_back({.name = "S" + std::to_string(n), .text = {"text"}});
  for (int k = 0; k < 200; ++k) book.screens[0].links.push_back({1, 1 + k % 40, 1 + k % 5});
  for (int k = 1; k <= 5; ++k) book.links.push_back({1, "link " + std::to_string(k)});
  hardening::HelpImage image = hardening::HelpImage::Of(book);
  uint32_t first = image.entryOf(1);
  for (int n = 2; n <= 40; ++n) {
    for (uint32_t i = 0; i < helpfile::ScreenEntry::kSize; ++i) image.put8(image.entryOf(n) + i, image.bytes()[first + i]);
  }
  hardening::ViewerPc pc;
  pc.writeFile("HELP.HLP", image.bytes());
  uint64_t reads = 0;
  EXPECT_TRUE(pc.lookUp([&](pc::Machine& machine, const pc::ProcessInfo& process, const hardening::OpenHelpFile& help) {
    txfuzz::DosCallCounter counter(machine, 0x3F, {0x0010, process.codeSeg});
    txfuzz::HelpReading reading(help.files, help.handle, help.header);
    for (int n = 1; n <= 40; ++n) reading.Screen(n);
    reads = counter.count();
  }));
  // 40 screen entries; the record's head, its 800 bytes of slots (two reads
  // through the 512-byte transfer area), line lengths and line; its name;
  // each link's entry and text.
  EXPECT_EQ(reads, 40u + 5u + 1u + 5u * 2u);
}

}  // namespace
