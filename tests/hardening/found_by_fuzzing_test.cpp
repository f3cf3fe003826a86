// Faults the fuzz targets found, each pinned down on the smallest piece of
// the system that shows it (the inputs themselves are in fuzz/corpus/).
#include <gtest/gtest.h>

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

}  // namespace
