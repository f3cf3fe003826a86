#pragma once
// What the painter's output shows, told cell by cell: the reference
// terminal (libvterm, bench/reference_terminal.hpp) fed with the bytes,
// compared with the looks the PC screen's cells are to have.
#include <string>

#include "bench/reference_terminal.hpp"
#include "host/paint/cell_look.hpp"
#include "host/paint/screen_place.hpp"
#include "pc/bios/bios.hpp"

namespace hosttest {

// A look as the model holds it.
txbench::TerminalCell modelCell(const host::CellLook& look);

// Where the model's cells (and, with `cursor`, its cursor) differ from the
// screen with these looks: a line for each of the first few cells, empty
// when none does. A blank's foreground and boldness are not seen and not
// compared.
std::string differences(const txbench::ReferenceTerminal& model, const pc::TextScreen& screen,
                        const host::CellLooks& looks, bool cursor = true);
// The same for the rows of the screen shown where `place` puts them.
std::string differences(const txbench::ReferenceTerminal& model, const pc::TextScreen& screen,
                        const host::CellLooks& looks, const host::ScreenPlace& place, bool cursor = true);

// The screen a --dump file holds.
pc::TextScreen screenFromDump(const std::string& dump);

}  // namespace hosttest
