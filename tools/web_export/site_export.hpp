#pragma once
// A help file as a static web site or as text: one file a screen, each
// screen as the viewer first shows it.
//   html: STEM.html a page a screen (STEM from page_names.hpp), index.html
//         (screen 1 and the list of every screen), site.css, site.js,
//         screens.js (the search index), the PC font and its licence.
//   text: STEM.txt a screen, 25 lines of 80 characters in UTF-8.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/web_export/screen_painter.hpp"

namespace webexport {

enum class SiteForm { Html, Text };

struct ExportRequest {
  SiteForm form = SiteForm::Html;
  std::filesystem::path folder;           // made when missing; files of the same names are replaced
  std::vector<uint8_t> helpFile;          // a help file, or a viewer program with help data bound into it
  std::vector<std::string> screenNames;   // in screen order, bytes of code page 437
  std::optional<ScreenCells> background;  // none: the shaded background
};

// Where the PC font and its licence are found (Debian's fonts-pc).
struct FontFiles {
  std::filesystem::path font = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
  std::filesystem::path licence = "/usr/share/doc/fonts-pc/copyright";
};

// Writes the site; returns "" or what failed. Warnings (a font that is not
// installed) are added to `warnings`.
std::string ExportSite(const ExportRequest& request, std::vector<std::string>& warnings,
                       const FontFiles& fonts = {});

}  // namespace webexport
