#pragma once
// The title screen and the main menu of TXDOCS.
#include "programs/manual/manual_file.hpp"
#include "programs/manual/screen_parts.hpp"

namespace manual {

enum class MenuChoice { View, Print, Quit };

// Shows the title screen and waits for a key; false when it was Esc.
bool ShowTitle(DocsScreen& screen, const Manual& manual);

// Draws the menu and waits for 1, 2 or 3.
MenuChoice ChooseFromMenu(DocsScreen& screen);

}  // namespace manual
