#pragma once
// Every screen of a help file as the viewer first shows it, painted by the
// viewer itself: a small DOS program in an emulated PC opens the file, puts
// the background on the screen and, screen after screen, has the viewer core
// draw the window and select link 1, then reads the 25 x 80 cells back. The
// viewer draws only through the screen kit into video memory, so a machine is
// the one place its drawing can be watched; no terminal and no x86 code run.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace webexport {

constexpr int kRows = 25;
constexpr int kColumns = 80;
using ScreenCells = std::array<uint16_t, kRows * kColumns>;  // character | attribute << 8, row by row

// A link's bar as the viewer paints it: the cell before its text, the text
// and the cell after it, on one row (1-based).
struct PaintedLink {
  int slot = 0;  // from 1; the viewer selects slot 1 first
  int row = 0;
  int column = 0;
  int cells = 0;
  int target = 0;  // the screen it shows: numbers outside the file show screen 1
};

struct PaintedScreen {
  int number = 0;
  ScreenCells cells{};
  std::vector<PaintedLink> links;  // slot order; empty slots left out
  bool next = false;               // auto linking leads on to screen number + 1
  int linkAttribute = 0;           // a link's bar, not selected
  int selectAttribute = 0;         // the selected link's bar
  std::vector<std::string> text;   // the text lines with the link texts, trailing blanks removed
};

// Paints every screen of the help file (or bound program) `fileName` in
// `folder`, over `background` (the shaded background when none), and hands
// each to `take` in number order. Returns "" or why the file could not be shown.
std::string PaintScreens(const std::filesystem::path& folder, const std::string& fileName,
                         const std::optional<ScreenCells>& background,
                         const std::function<void(const PaintedScreen&)>& take);

}  // namespace webexport
