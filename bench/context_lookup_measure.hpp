#pragma once
// The resident viewer's context lookup on a help file of the most screens a
// file can hold (32,767), inside the emulated PC: how many screen names each
// lookup reads through DOS and how long it takes, beside a plain scan of the
// names in screen order.
#include <cstdint>

namespace txbench {

struct LookupFigures {
  int screens = 0;
  int lookups = 0;
  bool allFound = false;       // every lookup gave the screen of its name
  int mostNamesRead = 0;       // bisection, the worst lookup
  double meanNamesRead = 0;
  double microsPerLookup = 0;  // median over the rounds
  int scanMostNamesRead = 0;   // the scan, the worst lookup
  double scanMeanNamesRead = 0;
  double scanMicrosPerLookup = 0;
};

// Builds the file in a scratch folder, runs the lookups `rounds` times and
// removes the folder again.
LookupFigures MeasureContextLookup(int rounds);

}  // namespace txbench
