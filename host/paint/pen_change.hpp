#pragma once
// The sequence that changes the terminal's pen: only what differs, and all
// the SGR sequences it takes combined into one.
#include <optional>
#include <string>

#include "host/paint/cell_look.hpp"
#include "host/paint/terminal_capabilities.hpp"

namespace host {

// Appends to `out` the change from the pen in use (none when it is not
// known) to `wanted`. Where the foreground is not seen (the cell is a
// blank), the foreground and boldness in use are kept. `now` becomes the pen
// the terminal then has.
void appendPenChange(const TerminalCapabilities& caps, std::optional<Pen>& now, const Pen& wanted,
                     bool foregroundSeen, std::string& out);

// The sequences with every run of neighbouring SGR sequences (CSI ... m)
// joined into one: "\E[97m\E[44m" becomes "\E[97;44m".
std::string joinedRenditions(const std::string& sequences);

}  // namespace host
