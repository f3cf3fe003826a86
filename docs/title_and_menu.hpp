#pragma once
// The title screen and the main menu of TXDOCS.
#include "docs/manual_file.hpp"
#include "docs/screen_parts.hpp"

namespace txdocs {

enum class MenuChoice { View, Print, Quit };

// Shows the title screen and waits for a key; false when it was Esc.
bool ShowTitle(DocsScreen& screen, const Manual& manual);

// Draws the menu and waits for 1, 2 or 3.
MenuChoice ChooseFromMenu(DocsScreen& screen);

}  // namespace txdocs
