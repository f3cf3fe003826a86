/*
 * Estimates the bytes needed to redraw a screen by walking it row by row: each row is split into
 * spans of changed cells, each span into runs of equal cells, and each run is charged for its
 * colours, glyph and repeats. Two things carry over from one span to the next, across rows too:
 * the colours in use and whether writing stopped at the end of a line. Nothing is sent; only the
 * costs are added up.
 */
#include "bench/least_bytes.hpp"

#include <algorithm>
#include <utility>

namespace txbench {

namespace {

constexpr int kColumns = 80;
constexpr size_t kMotion = 4;
constexpr size_t kRepeat = 4;
constexpr size_t kBothColours = 8;
constexpr size_t kOneColour = 5;
// Unchanged cells up to this many are written over rather than moved over.
constexpr int kWrittenOver = 2;

// A cell ends in two attribute digits, background first: "A1F" is glyph A, background 1,
// foreground F. A cell shorter than two bytes would make the subtraction wrap.
std::string GlyphOf(const std::string& cell) { return cell.substr(0, cell.size() - 2); }
char ForegroundOf(const std::string& cell) { return cell[cell.size() - 1]; }
char BackgroundOf(const std::string& cell) { return cell[cell.size() - 2]; }
bool Blank(const std::string& cell) { return GlyphOf(cell) == " "; }

// Cells one run writes: the same glyph and colours (a blank's foreground not counted).
bool SameRun(const std::string& a, const std::string& b) {
  if (GlyphOf(a) != GlyphOf(b) || BackgroundOf(a) != BackgroundOf(b)) return false;
  return Blank(a) || ForegroundOf(a) == ForegroundOf(b);
}

// An empty inUse means no colour has been set yet, which costs the full sequence. After "A1F", a
// cell "B17" costs 5, "B70" costs 8, and a blank " 17" nothing.
size_t ColourChange(const std::string& inUse, const std::string& cell) {
  if (inUse.empty()) return kBothColours;
  bool background = BackgroundOf(inUse) != BackgroundOf(cell);
  bool foreground = !Blank(cell) && ForegroundOf(inUse) != ForegroundOf(cell);
  return background && foreground ? kBothColours : background || foreground ? kOneColour : 0;
}

// Stretches of changed cells in a line, joined over a few unchanged ones.
std::vector<std::pair<int, int>> ChangedSpans(const std::vector<std::string>& before,
                                              const std::vector<std::string>& after, size_t row) {
  std::vector<std::pair<int, int>> spans;
  for (int c = 0; c < kColumns; ++c) {
    size_t i = row * kColumns + static_cast<size_t>(c);
    // Screens of different sizes, as with the empty one before a first frame, count every cell as
    // changed.
    if (before.size() == after.size() && before[i] == after[i]) continue;
    // Changed columns 3 and 6 have two cells between them and join; 3 and 7 have three and start a
    // new span.
    if (!spans.empty() && c - spans.back().second - 1 <= kWrittenOver)
      spans.back().second = c;
    else
      spans.emplace_back(c, c);
  }
  return spans;
}

}  // namespace

int LeastBytes(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  size_t total = 0;
  std::string inUse;
  bool endedLine = false;  // the last cell written was the end of a line
  for (size_t row = 0; row * kColumns < after.size(); ++row) {
    const std::string* cells = &after[row * kColumns];
    std::vector<std::pair<int, int>> spans = ChangedSpans(before, after, row);
    for (auto [from, to] : spans) {
      // After the last column of one row, writing goes on at column 0 of the next without a
      // motion.
      if (!(from == 0 && endedLine)) total += kMotion;
      for (int k = from; k <= to;) {
        int end = k + 1;
        while (end <= to && SameRun(cells[k], cells[end])) ++end;
        size_t glyph = GlyphOf(cells[k]).size();
        size_t count = static_cast<size_t>(end - k);
        size_t change = ColourChange(inUse, cells[k]);
        if (change) inUse = cells[k];
        // Ten x cost 1 + min(9, 4) = 5 bytes, three cost 1 + 2 = 3: short runs are cheaper written
        // out.
        total += change + glyph + (count > 1 ? std::min((count - 1) * glyph, kRepeat) : 0);
        k = end;
      }
      endedLine = to == kColumns - 1;
    }
    // An untouched row breaks the chain, so the next span needs its motion even at column 0.
    if (spans.empty()) endedLine = false;
  }
  return static_cast<int>(total);
}

}  // namespace txbench
