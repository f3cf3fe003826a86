#pragma once
// The viewer routine itself, for both of its builds: open, check, save the
// caller's screen, view until Esc, close and give everything back.
#include <cstdint>
#include <string_view>

#include "viewer/options.hpp"
#include "viewer/tx_view_ovr.hpp"

namespace viewer {

// The arguments of one call, as the caller passed them.
struct RoutineArguments {
  std::string_view filNam;
  int16_t scrn = 1;
  int16_t posFlag = 0;
  ColourOverrides overrides;
};

// Returns the ErFlag of the call.
int16_t ViewRoutine(RoutineHost& host, const CoreOptions& options, const RoutineArguments& arguments);

}  // namespace viewer
