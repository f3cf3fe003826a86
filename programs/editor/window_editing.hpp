#pragma once
// Changes to the window of one screen: its place, its size, its box and
// shadow, its colours and auto linking. Each returns "" when done, or the
// word for the limit that forbids it (nothing is then changed): the window
// with its border and shadow stays inside 80 x 25, and a smaller window
// still holds every line and link.
#include <string>

#include "programs/editor/help_document.hpp"

namespace editor {

std::string MoveWindow(EditScreen& screen, int rows, int columns);
std::string ResizeWindow(EditScreen& screen, int lines, int columns);
// 1 single, 2 double, 3 double horizontal lines, 4 double vertical lines, then 1 again.
std::string NextBoxType(EditScreen& screen);
std::string ToggleShadow(EditScreen& screen);
void ToggleAutoLink(EditScreen& screen);

// The three colours of a window, in the order the editor offers them.
enum class WindowColour { Box, Text, Link };
uint8_t ColourOf(const EditScreen& screen, WindowColour which);
// Attributes 1 to 127: the format holds no blink bit.
std::string SetColour(EditScreen& screen, WindowColour which, int attribute);

}  // namespace editor
