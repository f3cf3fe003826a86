#pragma once
// Which part of a child's screen larger than the PC's text screen the PC's
// video memory shows: a window of the text screen's size that holds the
// cursor, so that a program of the PC reading the screen there (a context
// lookup, a screen capture) reads what the user is on. The window is centred
// on the cursor and moved in to lie within the child's screen; then, where
// the word under the cursor (the blanks around it end it) would reach the
// window's first or last column or beyond, moved so that it lies inside
// with a column to spare on each side, as far as the word fits.
#include "host/child_screen.hpp"
#include "pc/bios/bios.hpp"

namespace foreground {

// The window's top left cell on `whole` (the child's screen as PC cells,
// with its cursor), for a window of rows x columns.
host::ScreenSpot WindowAround(const pc::TextScreen& whole, int rows, int columns);

}  // namespace foreground
