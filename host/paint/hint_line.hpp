#pragma once
// The host's own line below the PC screen. Where the terminal has a row to
// spare under the emulated screen (more than 25 rows for the 80 x 25 mode),
// the row right below it shows the program's name and the keys to use and
// to leave it, as the executable's main() words them (HostOptions::hint).
// It is no part of the PC: no program sees it and no dump holds it. The
// painter draws it right after it has cleared the terminal (the first
// frame, a resize, a return from Ctrl-Z), so the frames between cost no
// byte for it, and line scrolls keep it where it is (they never reach below
// the PC screen).
#include <string>

#include "host/paint/terminal_capabilities.hpp"
#include "host/paint/terminal_size.hpp"
#include "host/paint/terminal_state.hpp"

namespace host {

// The line's text: the program's name, two blanks and the hint; empty when
// there is no hint. Every character but printable ASCII becomes '?', so
// that no byte of a file name can reach the terminal as a control.
std::string hintLineText(const std::string& programName, const std::string& hint);

// Appends what writes `text` in reverse video from the terminal's cell
// (row, column), 0-based (the first row below the PC screen, at its left
// edge), on a terminal of `size`, cut to `width` (the screen's) and so that
// the terminal's last column stays unwritten (writing it could scroll), and
// updates the brush: renditions off, the cursor behind the text. Writes
// nothing where the terminal has no such row or the text is empty.
void drawHintLine(const TerminalCapabilities& caps, const std::string& text, int row, int column, int width,
                  TerminalSize size, Brush& brush, std::string& out);

}  // namespace host
