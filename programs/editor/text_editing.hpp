#pragma once
// Changes to the text of one screen at a place on its lines (line and
// column from 1): typing, deleting, splitting and joining lines. Links move
// with the characters they stand on. Each returns "" when done, or the word
// for what the window's limits do not allow (nothing is then changed).
#include <string>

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

// The characters of a line, blank padded to `length`.
std::string LineText(const EditScreen& screen, int line, int length);

}  // namespace editor
