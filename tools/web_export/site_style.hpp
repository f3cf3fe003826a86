#pragma once
// The site's style sheet and its script, written once into the site's folder.
#include <string>

namespace webexport {

// The file name of the PC font and of its licence, beside the pages.
inline constexpr const char* kFontFile = "Px_IBM_VGA8.ttf";
inline constexpr const char* kFontLicenceFile = "Px_IBM_VGA8-LICENSE.txt";

// site.css: the grid of 8 x 16 pixel cells in the PC font, a class for
// each of the 256 attributes through the 16-colour palette (bit 7 blinks),
// the selected bar's colours for a focused link, and the site's own parts.
std::string SiteStyle();

// site.js: the search box over screens.js, loaded when first used, and PgUp
// and PgDn as the viewer has them. Without it the pages work, search absent.
std::string SiteScript();

}  // namespace webexport
