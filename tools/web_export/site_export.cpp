/*
 * Writes the whole site, or the text files, for one request. The help file goes into a temporary
 * folder, the painter shows it from there, and each painted screen is written to its file as it
 * arrives. For a web site the writer also collects titles and text on the way, and builds the
 * index page, style, scripts and font from them once the last screen is in. The first problem ends
 * the writing, but files already written stay in the folder.
 */
#include "tools/web_export/site_export.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "tools/web_export/cell_text.hpp"
#include "tools/web_export/page_names.hpp"
#include "tools/web_export/screen_grid.hpp"
#include "tools/web_export/site_pages.hpp"
#include "tools/web_export/site_style.hpp"

namespace webexport {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHelpFileName = "HELP.HLP";

std::string WriteFile(const fs::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved at once, because fclose may change errno before the message is built.
  int error = errno;
  // Buffered data can fail as late as the close, so that counts as a failed write; after an
  // earlier failure the first reason is kept.
  if (file != nullptr && std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  return written ? "" : path.string() + ": cannot write: " + std::strerror(error);
}

// A folder of its own for the help file the painter opens, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "txhc-XXXXXX").string();
    // mkdtemp puts the real name into the pattern in place. If it fails, `path_` stays empty,
    // which the caller tests and the destructor respects.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Skips blank lines and leading blanks, and returns an empty string when no line has text.
std::string FirstLine(const std::vector<std::string>& text) {
  for (const std::string& line : text) {
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) return line.substr(first);
  }
  return "";
}

// 25 lines of 80 characters, as a headless run's dump shows the screen.
std::string ScreenText(const ScreenCells& cells) {
  std::string text;
  for (int row = 0; row < kRows; ++row) {
    text += CellText(std::span(cells).subspan(static_cast<size_t>(row * kColumns), kColumns));
    text += '\n';
  }
  return text;
}

std::string CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  return error ? to.string() + ": cannot write: " + error.message() : "";
}

// Expects `take` for the screens in number order, then `finish` once. `problem_` keeps the first
// failure and turns later calls into nothing. The request is held by reference and must outlive
// the writer.
class SiteWriter {
 public:
  explicit SiteWriter(const ExportRequest& request) : request_(request), stems_(PageStems(request.screenNames)) {}

  // Writes the screen's file; after a failure, nothing more.
  void take(const PaintedScreen& screen) {
    // The painter's callback has no way to stop it, so the remaining screens still arrive and are
    // dropped here.
    if (!problem_.empty()) return;
    // Without this test a surplus screen would be written over screen 1's file, since stemOf falls
    // back to the first stem, and nameOf would read past the names.
    if (static_cast<size_t>(screen.number) > stems_.size()) {
      problem_ = "the help file has more screens than its tables name";
    } else if (request_.form == SiteForm::Text) {
      problem_ = WriteFile(request_.folder / (stemOf(screen.number) + ".txt"), ScreenText(screen.cells));
    } else {
      takePage(screen);
    }
  }

  std::string finish(std::vector<std::string>& warnings, const FontFiles& fonts) {
    if (!problem_.empty() || request_.form == SiteForm::Text) return problem_;
    // The index page needs screen 1's grid and the search list needs every screen, so too few
    // screens is an error and not a smaller site.
    if (listed_.size() != stems_.size()) return "the viewer showed " + std::to_string(listed_.size()) + " of its " +
                                                 std::to_string(stems_.size()) + " screens";
    const fs::path& dir = request_.folder;
    const std::pair<const char*, std::string> siteFiles[] = {
        {"index.html", IndexPage(nameOf(1), firstGrid_, firstNext_, listed_)},
        {"site.css", SiteStyle()},
        {"site.js", SiteScript()},
        {"screens.js", SearchIndex(listed_)}};
    for (const auto& [name, bytes] : siteFiles) {
      if (std::string p = WriteFile(dir / name, bytes); !p.empty()) return p;
    }
    // A missing font is a warning, not a failure: the site is complete without it. The licence is
    // copied only along with the font.
    if (!fs::exists(fonts.font)) {
      warnings.push_back(fonts.font.string() + " is not installed (Debian package fonts-pc): the pages show in the "
                         "browser's monospace font");
      return "";
    }
    if (std::string p = CopyFile(fonts.font, dir / kFontFile); !p.empty()) return p;
    return CopyFile(fonts.licence, dir / kFontLicenceFile);
  }

 private:
  void takePage(const PaintedScreen& screen) {
    const std::string& stem = stemOf(screen.number);
    std::vector<std::string> hrefs;
    // Built in the order of `screen.links`, because ScreenGrid finds a link's address by its
    // position.
    for (const PaintedLink& link : screen.links) hrefs.push_back(stemOf(link.target) + ".html");
    std::string grid = ScreenGrid(screen, hrefs);
    // Asked for only when there is a next screen; otherwise stemOf could answer with screen 1.
    std::string next = screen.next ? stemOf(screen.number + 1) : "";
    std::vector<std::string> text;
    for (const std::string& line : screen.text) text.push_back(GlyphText(line));
    listed_.push_back({screen.number, stem, nameOf(screen.number), FirstLine(text), text});
    // The index page repeats screen 1, so its grid is kept until `finish`.
    if (screen.number == 1) {
      firstGrid_ = grid;
      firstNext_ = next;
    }
    problem_ = WriteFile(request_.folder / (stem + ".html"), ScreenPage(nameOf(screen.number), grid, next));
  }

  // A number outside the file stands for screen 1, as in the viewer.
  const std::string& stemOf(int number) const {
    bool inFile = number >= 1 && static_cast<size_t>(number) <= stems_.size();
    // Needs at least one stem, which ExportSite ensures by refusing an empty list. In a file of 12
    // screens, 0 and 13 both give the first stem.
    return stems_[inFile ? static_cast<size_t>(number - 1) : 0];
  }
  // A name as the PC shows its bytes, in UTF-8.
  std::string nameOf(int number) const { return GlyphText(request_.screenNames[static_cast<size_t>(number - 1)]); }

  const ExportRequest& request_;
  std::vector<std::string> stems_;
  std::vector<ListedScreen> listed_;
  std::string firstGrid_, firstNext_;
  std::string problem_;
};

}  // namespace

std::string ExportSite(const ExportRequest& request, std::vector<std::string>& warnings, const FontFiles& fonts) {
  if (request.screenNames.empty()) return "the help file has no screens";
  std::error_code error;
  // A folder that already exists is no error here; the test below catches a path that is something
  // else.
  fs::create_directories(request.folder, error);
  if (error || !fs::is_directory(request.folder)) {
    return request.folder.string() + ": cannot make the folder" + (error ? ": " + error.message() : "");
  }
  // Lives to the end of the function, so the help file is there while the painter runs and is
  // removed on every return.
  ScratchFolder scratch;
  if (scratch.path().empty()) return "cannot make a temporary folder";
  std::string bytes(request.helpFile.begin(), request.helpFile.end());
  if (std::string p = WriteFile(scratch.path() / kHelpFileName, bytes); !p.empty()) return p;

  SiteWriter site(request);
  std::string problem = PaintScreens(scratch.path(), kHelpFileName, request.background,
                                     [&](const PaintedScreen& screen) { site.take(screen); });
  // The painter's problem goes first: if the file could not be shown, a message about missing
  // screens would hide the cause.
  if (!problem.empty()) return problem;
  return site.finish(warnings, fonts);
}

}  // namespace webexport
