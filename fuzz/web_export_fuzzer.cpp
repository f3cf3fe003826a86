// txhc --html's pages over any help file: every screen the viewer paints
// becomes a grid whose text, once its tags are taken away and its entities
// read, is the screen's 25 rows of 80 characters; and the first 4007 bytes
// read as a TXSAVE capture are refused or give 2000 cells.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/support/check.hpp"
#include "helpfile/help_data_reading.hpp"
#include "helpfile/records.hpp"
#include "tools/web_export/background_image.hpp"
#include "tools/web_export/cell_text.hpp"
#include "tools/web_export/screen_grid.hpp"
#include "tools/web_export/screen_painter.hpp"

namespace {

namespace fs = std::filesystem;

// The text a browser shows for the grid: tags left out, the four entities read.
std::string GridText(const std::string& grid) {
  std::string text;
  bool inTag = false;
  for (size_t k = 0; k < grid.size(); ++k) {
    char c = grid[k];
    if (c == '<') inTag = true;
    if (!inTag && c == '&') {
      size_t end = grid.find(';', k);
      std::string entity = grid.substr(k, end - k + 1);
      text += entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : "\"";
      k = end;
      continue;
    }
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

std::string ScreenText(const webexport::ScreenCells& cells) {
  std::string text;
  for (int row = 0; row < webexport::kRows; ++row) {
    if (row > 0) text += '\n';
    text += webexport::CellText(std::span(cells).subspan(static_cast<size_t>(row * webexport::kColumns),
                                                         webexport::kColumns));
  }
  return text;
}

// A file whose header claims many screens has each painted by a run of the
// viewer: the fuzzer keeps to those of a few, so that a run stays short.
constexpr uint16_t kMostScreensPainted = 64;

bool FewScreens(std::span<const uint8_t> file) {
  std::optional<uint32_t> at = helpfile::LocateHelpData(file);
  if (!at || *at + helpfile::FileHeader::kSize > file.size()) return true;  // refused at the open
  auto header = helpfile::FileHeader::decode(file.subspan(*at).first<helpfile::FileHeader::kSize>());
  return header.screenCount <= kMostScreensPainted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FewScreens(std::span(data, size))) return 0;
  static const fs::path folder = fs::temp_directory_path() / ("tarvix-web-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "HELP.HLP", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  webexport::ScreenCells background{};
  webexport::ReadBackground(std::span(data, std::min<size_t>(size, 4007)), background);
  webexport::PaintScreens(folder, "HELP.HLP", std::nullopt, [](const webexport::PaintedScreen& screen) {
    std::vector<std::string> hrefs(screen.links.size(), "x.html");
    std::string grid = webexport::ScreenGrid(screen, hrefs);
    txfuzz::Check(GridText(grid) == ScreenText(screen.cells), "the grid's text is the screen's");
  });
  return 0;
}
