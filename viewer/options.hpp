#pragma once
// What tells one viewer apart from another around the shared viewer core:
// the input it reads, how many text lines it holds, where its windows go and
// in which colours.
#include <cstdint>

namespace viewer {

enum class KeySource : uint8_t {
  DosConsole,  // DOS standard input (INT 21h 0Bh and 07h): the viewer routine
  Bios,        // the BIOS keyboard service (INT 16h): the resident viewers
};

struct CoreOptions {
  // Mouse builds: the mouse part of PollInput, the mouse cursor hidden while
  // a window is drawn, and the selected bar repainted only when it changes.
  // Without mouse the bar and the cursor are set again on every pass.
  bool mouse = false;
  KeySource keys = KeySource::DosConsole;
  // PollInput waits for a key instead of returning 0 (the resident viewer
  // without mouse).
  bool waitForKey = false;
  // Text lines a screen keeps: 25 in the viewer routine, 23 in the resident viewers.
  int maxLines = 25;
  // Links a screen keeps, the first in slot order: every slot in the viewer
  // routine; 99 in the resident viewers, whose link arrays are allocated once
  // before they go resident.
  int maxLinks = 255;
};

constexpr CoreOptions kRoutineOptions{.mouse = false, .keys = KeySource::DosConsole, .waitForKey = false, .maxLines = 25};
constexpr CoreOptions kRoutineMouseOptions{.mouse = true, .keys = KeySource::DosConsole, .waitForKey = false, .maxLines = 25};
constexpr CoreOptions kResidentOptions{.mouse = false, .keys = KeySource::Bios, .waitForKey = true, .maxLines = 23, .maxLinks = 99};
constexpr CoreOptions kResidentMouseOptions{.mouse = true, .keys = KeySource::Bios, .waitForKey = false, .maxLines = 23, .maxLinks = 99};

// Where windows go: at the position stored with each screen (posFlag 0), or
// with their top-left border cell at the cursor the caller had (1-based).
struct Placement {
  int16_t posFlag = 0;
  int16_t callerRow = 1;
  int16_t callerColumn = 1;
};

// Attributes that replace each screen's own: a value from 1 to 255 replaces,
// anything else (-1, 0, negative, above 255) keeps the screen's colour.
struct ColourOverrides {
  int16_t box = -1;
  int16_t text = -1;
  int16_t link = -1;
};

constexpr ColourOverrides kOwnColours{};
// What a monochrome display gets on every screen.
constexpr ColourOverrides kMonochromeColours{.box = 7, .text = 7, .link = 15};

}  // namespace viewer
