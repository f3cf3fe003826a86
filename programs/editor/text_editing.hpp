#pragma once
// Changes to the text of one screen at a place on its lines (line and
// column from 1): typing, deleting, splitting and joining lines. Links move
// with the characters they stand on. Each returns "" when done, or the word
// for what the window's limits do not allow (nothing is then changed).
#include <string>
#include <vector>

#include "programs/editor/help_document.hpp"

namespace editor {

struct TextPlace {
  int line = 1;
  int column = 1;
};

std::string TypeCharacter(EditScreen& screen, TextPlace& at, char c, bool overtype);
// Del: the character at the place; at the end of a line, the next line joins it.
std::string DeleteCharacter(EditScreen& screen, TextPlace at);
// Bksp: the character before the place; at column 1, this line joins the one above.
std::string DeleteBefore(EditScreen& screen, TextPlace& at);
// Enter: the rest of the line goes to a new line below (the window's last
// line must be empty, as the window keeps its number of lines).
std::string SplitLine(EditScreen& screen, TextPlace& at);

// A rectangle of the text: lines and columns from 1, inclusive.
struct TextBlock {
  int top = 1, left = 1, bottom = 1, right = 1;
  bool holds(int line, int column) const {
    return line >= top && line <= bottom && column >= left && column <= right;
  }
};
// The block between two corners, in any order.
TextBlock BlockBetween(TextPlace a, TextPlace b);
// Its characters, a row for each line, blank padded.
std::vector<std::string> CopyBlock(const EditScreen& screen, const TextBlock& block);
// Every character of the block becomes c.
void FillBlock(EditScreen& screen, const TextBlock& block, char c);
// The rows written over the text from `at` on; what passes the window's
// lines or a line's room is cut (true then).
bool PasteBlock(EditScreen& screen, TextPlace at, const std::vector<std::string>& rows);

// The characters of a line, blank padded to `length`.
std::string LineText(const EditScreen& screen, int line, int length);

}  // namespace editor
