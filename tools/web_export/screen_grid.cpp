/*
 * Writes a painted screen as HTML in two levels of runs. Before writing, each cell is given to at
 * most one link, the most frequent attribute is found and the links' order is checked. Each row is
 * then cut where the owning link changes, and each of those stretches is cut again where the
 * attribute changes.
 */
#include "tools/web_export/screen_grid.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "tools/web_export/cell_text.hpp"

namespace webexport {

namespace {

constexpr int kNoLink = -1;

int AttributeOf(uint16_t cell) { return cell >> 8; }

// Room for the letter, two hex digits and the closing zero: 1Fh gives `a1F`. A value above FFh
// would be cut short.
std::string ClassOf(int attribute) {
  char name[4];
  std::snprintf(name, sizeof name, "a%02X", attribute);
  return name;
}

std::string SelectClassOf(int attribute) {
  char name[4];
  std::snprintf(name, sizeof name, "s%02X", attribute);
  return name;
}

// The strict comparison lets the lowest attribute win a tie, so the same cells give the same page
// each time.
int CommonAttribute(const ScreenCells& cells) {
  std::array<int, 256> counts{};
  for (uint16_t cell : cells) ++counts[static_cast<size_t>(AttributeOf(cell))];
  int common = 0;
  for (int a = 1; a < 256; ++a) {
    if (counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(common)]) common = a;
  }
  return common;
}

// Which link's bar each cell lies in; a cell under two bars belongs to the
// first of them.
std::vector<int> BarOwners(const PaintedScreen& screen) {
  std::vector<int> owners(screen.cells.size(), kNoLink);
  // Rows and columns count from 1, the array from 0: row 2, column 3 is index 82. Parts off the
  // screen are dropped, so a bar of 5 cells at column 79 claims columns 79 and 80 only.
  auto claim = [&](size_t k) {
    const PaintedLink& link = screen.links[k];
    if (link.row < 1 || link.row > kRows) return;
    for (int c = std::max(link.column, 1); c < link.column + link.cells && c <= kColumns; ++c) {
      int& owner = owners[static_cast<size_t>((link.row - 1) * kColumns + c - 1)];
      if (owner == kNoLink) owner = static_cast<int>(k);
    }
  };
  for (size_t k = 0; k < screen.links.size(); ++k) claim(k);
  return owners;
}

// Whether Tab, going through the page's links in their order on the page,
// meets them in slot order as the viewer's Tab does; else each link gets
// its slot number as its tab index.
bool InPageOrder(const std::vector<PaintedLink>& links) {
  for (size_t k = 1; k < links.size(); ++k) {
    const PaintedLink& a = links[k - 1];
    const PaintedLink& b = links[k];
    // Two links at the same place count as out of order too, which makes the writer fall back on
    // slot numbers.
    if (a.row > b.row || (a.row == b.row && a.column >= b.column)) return false;
  }
  return true;
}

// Meant for one call while the screen and the addresses are alive: it keeps references to both.
// `hrefs` needs an entry for each link, as both lists are read with the same index.
class GridWriter {
 public:
  GridWriter(const PaintedScreen& screen, const std::vector<std::string>& hrefs)
      : screen_(screen),
        hrefs_(hrefs),
        owners_(BarOwners(screen)),
        common_(CommonAttribute(screen.cells)),
        slotOrdered_(InPageOrder(screen.links)) {}

  std::string write() {
    out_ = "<pre class=\"screen " + ClassOf(common_) + "\">";
    for (int row = 0; row < kRows; ++row) {
      // Newlines stand between rows, not after the last, since every character inside the <pre>
      // shows.
      if (row > 0) out_ += '\n';
      writeRow(row);
    }
    out_ += "</pre>";
    return out_;
  }

 private:
  void writeRow(int row) {
    int column = 0;
    while (column < kColumns) {
      // A bar with an earlier link's bar across its middle comes out as two <a> elements to the
      // same address.
      int owner = ownerAt(row, column);
      int end = column;
      while (end < kColumns && ownerAt(row, end) == owner) ++end;
      if (owner == kNoLink) {
        writeRuns(row, column, end, false);
      } else {
        writeLink(owner, row, column, end);
      }
      column = end;
    }
  }

  void writeLink(int k, int row, int from, int to) {
    const PaintedLink& link = screen_.links[static_cast<size_t>(k)];
    // Both outcomes of the slot test close the class attribute's quote themselves; a class added
    // behind them would land outside it.
    out_ += "<a href=\"" + HtmlEscaped(hrefs_[static_cast<size_t>(k)]) + "\" class=\"" +
            ClassOf(screen_.linkAttribute) + " " + SelectClassOf(screen_.selectAttribute) +
            (link.slot == 1 ? " first\" autofocus" : "\"");
    if (!slotOrdered_) out_ += " tabindex=\"" + std::to_string(link.slot) + "\"";
    out_ += ">";
    // Inside a link even the common attribute gets its span, because the <a> has a class of its
    // own and the <pre>'s colours no longer hold.
    writeRuns(row, from, to, true);
    out_ += "</a>";
  }

  // Runs of one attribute; outside links the <pre>'s own attribute needs no span.
  void writeRuns(int row, int from, int to, bool inLink) {
    int column = from;
    while (column < to) {
      int attribute = AttributeOf(cellAt(row, column));
      int end = column;
      while (end < to && AttributeOf(cellAt(row, end)) == attribute) ++end;
      // The cells of a run lie side by side in the array because a run stays within one row.
      std::span<const uint16_t> run(&screen_.cells[static_cast<size_t>(row * kColumns + column)],
                                    static_cast<size_t>(end - column));
      if (!inLink && attribute == common_) {
        out_ += CellHtml(run);
      } else {
        out_ += "<span class=\"" + ClassOf(attribute) + "\">" + CellHtml(run) + "</span>";
      }
      column = end;
    }
  }

  int ownerAt(int row, int column) const { return owners_[static_cast<size_t>(row * kColumns + column)]; }
  uint16_t cellAt(int row, int column) const { return screen_.cells[static_cast<size_t>(row * kColumns + column)]; }

  const PaintedScreen& screen_;
  const std::vector<std::string>& hrefs_;
  std::vector<int> owners_;
  int common_;
  bool slotOrdered_;
  std::string out_;
};

}  // namespace

std::string ScreenGrid(const PaintedScreen& screen, const std::vector<std::string>& hrefs) {
  return GridWriter(screen, hrefs).write();
}

}  // namespace webexport
