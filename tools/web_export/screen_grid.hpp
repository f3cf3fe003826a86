#pragma once
// A painted screen as HTML: a <pre> of 25 lines of 80 cells, each run of one
// attribute a <span class="aHH"> (HH the attribute in hex; the site's style
// sheet gives each its colours through the palette), the most common
// attribute the <pre>'s own. Each link's bar is an <a> over its cells that
// takes the selected bar's colours while it has the focus; link 1 shows them
// until another link takes the focus, as the viewer selects it first, and
// has the focus when the page opens, so that Tab goes on to link 2.
#include <string>
#include <vector>

#include "tools/web_export/screen_painter.hpp"

namespace webexport {

// hrefs: the address of each of the screen's links, in the order of screen.links.
std::string ScreenGrid(const PaintedScreen& screen, const std::vector<std::string>& hrefs);

}  // namespace webexport
