#pragma once
// The viewer routine itself, for both of its builds: open, check, save the
// caller's screen, view until Esc, close and give everything back.
#include <cstdint>
#include <span>
#include <string_view>

#include "screen/key_codes.hpp"

#include "viewer/options.hpp"
#include "viewer/tx_view_ovr.hpp"
#include "viewer/viewer_state.hpp"

namespace viewer {

// What a reader program (TXVIEW) adds to a viewing: keys of its own that end
// the viewing as Esc does and come back to it, and a word it marks on the
// screen shown first. The viewer routine and the resident viewers give none.
struct ReaderKeys {
  // Keys not in the viewer's table. A first-letter key among them leaves
  // only on a screen where no link begins with it (there it selects, as ever).
  std::span<const screen::KeyCode> leaving{};
  // Marked wherever it shows on the first screen, letters in any case; empty: nothing.
  std::string_view marked{};
  // The link selected on the first screen (link 1 where it has no such
  // link), and the history of screens left: the viewing starts with them
  // and leaves them as they stand at its end, so that they go on from one
  // viewing to the next.
  int16_t selected = 1;
  History history{};
  // Written by the viewing: the key that ended it (Esc for a right click)
  // and the screen shown then.
  screen::KeyCode leftBy = screen::kEsc;
  int16_t lastScreen = 0;
};

// The arguments of one call, as the caller passed them.
struct RoutineArguments {
  std::string_view filNam;
  int16_t scrn = 1;
  int16_t posFlag = 0;
  ColourOverrides overrides;
  ReaderKeys* reader = nullptr;
};

// Returns the ErFlag of the call.
int16_t ViewRoutine(RoutineHost& host, const CoreOptions& options, const RoutineArguments& arguments);

}  // namespace viewer
