#pragma once
// The viewer routine for host programs: shows hypertext help over the
// caller's screen until Esc, then puts the caller's screen and cursor back.
// LTXO provides TxViewOvr (keyboard only); LTXOM provides TxViewOvrM, which
// also follows the mouse. A program links one of the two libraries.
//
// Preconditions: the display is in a text mode. For TxViewOvrM the caller
// has found and reset the mouse driver with its kit (MouseInit) and shown
// the mouse cursor; the routine leaves it shown. Without a driver found
// TxViewOvrM works from the keyboard alone.
#include <cstdint>
#include <string_view>

#include "helpfile/dos_files.hpp"
#include "pc/core/machine.hpp"
#include "screen/kit.hpp"

namespace viewer {

// What the calling program lends the routine for one call: its machine, its
// kit, and room in its own memory where the routine's file operations work
// (a transfer area of at least 65 bytes in its data and a place in its code
// for their critical-error handler).
struct RoutineHost {
  pc::Machine& machine;
  screen::Kit& kit;
  helpfile::FileArea fileArea;
};

// filNam: the help file, or a program file with bound help data.
// scrn: the screen shown first, 1 to the file's screenCount.
// erFlag (the only argument written): 0 after Esc; -1 not a help file; -2
// invalid screen number; a positive file error number from opening. On an
// error nothing has been drawn and no file stays open.
// posFlag: 0 windows at their stored positions; any other value: every
// window with its top-left border cell at the cursor the caller had.
// bc, tc, lc: box, text and link colours (1 to 255) instead of each
// screen's own; -1 (or any value outside 1..255) keeps the screen's own.
void TxViewOvr(RoutineHost& host, std::string_view filNam, const int16_t& scrn, int16_t& erFlag,
               const int16_t& posFlag, const int16_t& bc, const int16_t& tc, const int16_t& lc);
void TxViewOvrM(RoutineHost& host, std::string_view filNam, const int16_t& scrn, int16_t& erFlag,
                const int16_t& posFlag, const int16_t& bc, const int16_t& tc, const int16_t& lc);

}  // namespace viewer
