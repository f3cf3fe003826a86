#pragma once
// The bytes that make a terminal show the child's screen as the model has
// it, and put the child's state back: for a terminal that a painter wrote
// over. Written as an xterm takes them, as the child's own bytes are: the
// cells with their own colours (16, 256 or RGB) and renditions (those
// libvterm does not keep included: extra_renditions.hpp) and their
// characters as UTF-8, then the scrolling region, origin mode, cursor (a
// pending wrap made again by writing the glyph before it), character sets,
// insertion, wrapping and new line modes, reverse screen, pen and cursor
// visibility and style.
#include <string>
#include <vector>

#include "host/foreground/output_filter.hpp"
#include "host/foreground/terminal_model.hpp"

namespace foreground {

// What the painter may take the terminal to be in: renditions off, ASCII in
// G0 and G1 and shifted in, no insertion, origin and new line modes off,
// wrapping on, scrolling over the whole screen, the screen not reversed and
// the cursor in the terminal's own style. (The painter, taking the cursor's
// visibility as unknown, shows or hides it itself.)
std::string LeaveToPainter(const TerminalModes& modes);

// The rows flagged (all of them where `rows` is shorter), each whole, from
// the model; then the child's state. Starts from any terminal state.
std::string RepaintFromModel(const TerminalModel& model, const TerminalModes& modes, const std::vector<bool>& rows);

// The SGR sequence of a cell's pen (with the renditions libvterm does not
// keep), from renditions off.
std::string PenSequence(const VTermScreenCell& pen, const ExtraRendition& extra = {});

}  // namespace foreground
