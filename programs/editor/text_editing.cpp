/*
 * Changes a screen's lines in place and carries its links along. The number of lines stays the
 * same: joining two lines adds an empty one at the bottom, and splitting one uses up an empty one
 * there. LineText pads with blanks, so that a place behind the end of the text can be used as an
 * index. Typing, deleting, joining and splitting adjust the links' places, while the block
 * functions rewrite characters only and leave links where they are.
 */
#include "programs/editor/text_editing.hpp"

#include <algorithm>

namespace editor {

namespace {

constexpr const char* kLineFull = "the line is full: a line holds width - 2 characters";
constexpr const char* kNoLineFree = "no line free: the window's last line is not empty (make the window taller)";

std::string& Line(EditScreen& screen, int line) { return screen.lines[static_cast<size_t>(line - 1)]; }

void Trim(std::string& line) {
  size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
}

// Links of `line` at or after `column` move by `by` columns; a link that
// holds the column grows or shrinks with it.
void ShiftLinks(EditScreen& screen, int line, int column, int by) {
  // Typing at column 6 (by = 1): a link at column 6 or later moves right, one covering 3 to 7
  // grows from length 5 to 6, and one covering 3 to 5 stays, as column 6 lies just behind it.
  for (EditLink& link : screen.links) {
    if (link.line != line) continue;
    if (link.column >= column) link.column += by;
    else if (link.length > 0 && column < link.column + link.length) link.length += by;
  }
  std::erase_if(screen.links, [](const EditLink& l) { return !l.empty && l.length <= 0; });
}

// Lines below `line` move by `by` lines, with their links.
void ShiftLines(EditScreen& screen, int line, int by) {
  for (EditLink& link : screen.links) {
    if (link.line > line) link.line += by;
  }
}

bool LastLineEmpty(const EditScreen& screen) {
  int last = static_cast<int>(screen.lines.size());
  if (!screen.lines.back().empty()) return false;
  // An empty slot counts here like a link: SplitLine gives up this line, and whatever stands on it
  // would lose its place.
  return std::none_of(screen.links.begin(), screen.links.end(), [last](const EditLink& l) { return l.line == last; });
}

}  // namespace

TextBlock BlockBetween(TextPlace a, TextPlace b) {
  return {std::min(a.line, b.line), std::min(a.column, b.column), std::max(a.line, b.line), std::max(a.column, b.column)};
}

std::vector<std::string> CopyBlock(const EditScreen& screen, const TextBlock& block) {
  std::vector<std::string> rows;
  for (int line = block.top; line <= block.bottom; ++line) {
    // Padding to block.right gives each row the block's full width, even where the line is short
    // or empty.
    rows.push_back(LineText(screen, line, block.right).substr(static_cast<size_t>(block.left - 1),
                                                              static_cast<size_t>(block.right - block.left + 1)));
  }
  return rows;
}

void FillBlock(EditScreen& screen, const TextBlock& block, char c) {
  std::string row(static_cast<size_t>(block.right - block.left + 1), c);
  PasteBlock(screen, {block.top, block.left}, std::vector<std::string>(static_cast<size_t>(block.bottom - block.top + 1), row));
}

bool PasteBlock(EditScreen& screen, TextPlace at, const std::vector<std::string>& rows) {
  bool cut = false;
  int room = screen.lineRoom();
  for (size_t k = 0; k < rows.size(); ++k) {
    int line = at.line + static_cast<int>(k);
    if (line > static_cast<int>(screen.lines.size())) {
      cut = true;
      break;
    }
    // Padded to the full room, so the start column exists in the string even when the line ends
    // before it.
    std::string text = LineText(screen, line, room);
    // With room 78 and a start at column 75, 78 - 75 + 1 = 4 characters fit; the rest of the row
    // is dropped and reported as cut.
    int fits = std::max(0, std::min(static_cast<int>(rows[k].size()), room - at.column + 1));
    cut = cut || fits < static_cast<int>(rows[k].size());
    text.replace(static_cast<size_t>(at.column - 1), static_cast<size_t>(fits), rows[k], 0, static_cast<size_t>(fits));
    Trim(text);
    Line(screen, line) = text;
  }
  return cut;
}

std::string LineText(const EditScreen& screen, int line, int length) {
  std::string text = screen.lines[static_cast<size_t>(line - 1)];
  // Only lengthens: a line already longer than `length` comes back whole.
  text.resize(std::max<size_t>(text.size(), static_cast<size_t>(length)), ' ');
  return text;
}

std::string TypeCharacter(EditScreen& screen, TextPlace& at, char c, bool overtype) {
  int room = screen.lineRoom();
  if (at.column > room) return kLineFull;
  // Padded up to the column before the cursor, so typing behind the end of the text fills the gap
  // with blanks.
  std::string line = LineText(screen, at.line, at.column - 1);
  if (overtype) {
    if (static_cast<int>(line.size()) < at.column) line.resize(static_cast<size_t>(at.column), ' ');
    line[static_cast<size_t>(at.column - 1)] = c;
  } else {
    // Tried on a copy, so that a refusal leaves both the line and the links alone. It is trimmed
    // before it is measured, so blanks at the end do not count against the room.
    std::string longer = line;
    longer.insert(static_cast<size_t>(at.column - 1), 1, c);
    Trim(longer);
    if (static_cast<int>(longer.size()) > room) return kLineFull;
    line = longer;
    ShiftLinks(screen, at.line, at.column, 1);
  }
  Trim(line);
  Line(screen, at.line) = line;
  // In the last column the cursor stays, and the next character is typed at that same place.
  at.column = std::min(at.column + 1, room);
  return "";
}

std::string DeleteCharacter(EditScreen& screen, TextPlace at) {
  std::string& line = Line(screen, at.line);
  if (at.column <= static_cast<int>(line.size())) {
    line.erase(static_cast<size_t>(at.column - 1), 1);
    // Column + 1, because the links to move are those behind the deleted character. Deleting
    // column 5 under a link at 5 with length 4 passes 6, which lies inside the link, and its
    // length becomes 3.
    ShiftLinks(screen, at.line, at.column + 1, -1);
    return "";
  }
  // Below the last line there is nothing to join, and that is no error.
  if (at.line == static_cast<int>(screen.lines.size())) return "";
  // The next line comes up behind this one, where it fits.
  std::string next = Line(screen, at.line + 1);
  // At column 11 a next line of 70 characters needs 10 + 70 = 80 columns, which a room of 78
  // refuses before anything has changed.
  if (at.column - 1 + static_cast<int>(next.size()) > screen.lineRoom()) return kLineFull;
  line = LineText(screen, at.line, at.column - 1) + next;
  Trim(line);
  for (EditLink& link : screen.links) {
    if (link.line == at.line + 1) {
      link.line = at.line;
      link.column += at.column - 1;
    }
  }
  // Lines count from 1, so index at.line is the line that was joined. Its links already stand on
  // at.line, so ShiftLines moves up only those of the lines further down.
  screen.lines.erase(screen.lines.begin() + at.line);
  screen.lines.push_back("");
  ShiftLines(screen, at.line + 1, -1);
  return "";
}

std::string DeleteBefore(EditScreen& screen, TextPlace& at) {
  if (at.column > 1) {
    --at.column;
    // Past the line's end there is only blank: the cursor moves back.
    if (at.column > static_cast<int>(Line(screen, at.line).size())) return "";
    return DeleteCharacter(screen, at);
  }
  if (at.line == 1) return "";
  // The place just behind the text of the line above, where DeleteCharacter joins the two lines.
  // The cursor goes there only if the join succeeded.
  TextPlace end{at.line - 1, static_cast<int>(Line(screen, at.line - 1).size()) + 1};
  std::string problem = DeleteCharacter(screen, end);
  if (problem.empty()) at = end;
  return problem;
}

std::string SplitLine(EditScreen& screen, TextPlace& at) {
  if (at.line == static_cast<int>(screen.lines.size()) || !LastLineEmpty(screen)) return kNoLineFree;
  std::string& line = Line(screen, at.line);
  std::string rest = at.column <= static_cast<int>(line.size()) ? line.substr(static_cast<size_t>(at.column - 1)) : "";
  line.erase(std::min(line.size(), static_cast<size_t>(at.column - 1)));
  Trim(line);
  screen.lines.pop_back();
  // Must come before the split line's own links move down: once on at.line + 1 they would be
  // shifted a second time.
  ShiftLines(screen, at.line, 1);
  screen.lines.insert(screen.lines.begin() + at.line, rest);
  for (EditLink& link : screen.links) {
    if (link.line == at.line && link.column >= at.column) {
      link.line = at.line + 1;
      // Splitting at column 10 puts a link from column 12 at column 3 of the new line.
      link.column -= at.column - 1;
    }
  }
  at = {at.line + 1, 1};
  return "";
}

}  // namespace editor
