#pragma once
// The state of one viewing: the open help file, the screen shown and its
// selected link, the history of screens left, and what the viewer took from
// its caller to give back.
#include <array>
#include <cstdint>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"
#include "screen/types.hpp"
#include "viewer/options.hpp"
#include "viewer/screen_view.hpp"

namespace viewer {

// The help file a viewing reads its screens from.
struct HelpFile {
  helpfile::DosFiles* files = nullptr;
  int16_t handle = -1;
  helpfile::FileHeader header;
};

struct HistoryEntry {
  int16_t screen = 0;  // the screen that was left
  int16_t link = 0;    // the link selected on it then
};

// The last screens left, oldest first; a push onto a full history drops the oldest.
struct History {
  static constexpr int kCapacity = 64;
  std::array<HistoryEntry, kCapacity> entries{};
  int16_t count = 0;
};

struct ViewerState {
  HelpFile file;
  int16_t currentScreen = 1;
  int16_t selected = 1;
  ScreenView view;
  History history;
  screen::RectBuffer savedScreen;  // rows 1-25, columns 1-80 as the caller left them
  screen::CursorState savedCursor = 0;
  Placement placement;
  ColourOverrides overrides;
  int16_t dragging = 0;  // mouse builds: -1 from a press until a poll sees no button down
};

// Rows and columns of the screen a viewer saves and draws on.
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

}  // namespace viewer
