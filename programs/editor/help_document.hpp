#pragma once
// The help data as the editor holds it: each screen's window, its name, its
// text lines as shown (link texts written in) and its links as places on
// those lines. Converted from and to the form the help data reader and
// writer use, so that saving gives the bytes the help compiler gives for the
// same screens: lines in their stored form, slots in reading order, one link
// entry for each distinct target and text, in the order the screens place them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "helpfile/help_data_writer.hpp"

namespace editor {

// The format's limits: 80 x 25 for the window with its border and shadow.
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kMostLinksOnAScreen = 255;
constexpr size_t kMostScreens = 32767;

struct EditLink {
  int line = 1;    // from 1
  int column = 1;  // from 1, within the line
  int length = 0;  // characters of the line the link covers; 0 for an empty slot
  int target = 0;  // screen number from 1 (a file may hold others: they are kept)
  bool empty = false;  // an empty slot: a place on the line with no link
  // The text the file gave it: kept for a link whose text the line cannot
  // give (one that starts before column 1, runs past the window's edge or
  // lies under another); any other link's text is the line's characters.
  std::string text;

  bool operator==(const EditLink&) const = default;
};

struct EditScreen {
  helpfile::ScreenHead head;       // its slotCount is set when saved
  std::string name;                // upper case
  std::vector<std::string> lines;  // head.lines of them, each at most width - 2 characters
  std::vector<EditLink> links;     // in reading order

  bool operator==(const EditScreen&) const = default;

  bool hasShadow() const { return head.boxType < 0; }
  // The longest a line may be: one blank column stays on each side.
  int lineRoom() const { return head.width >= 2 ? head.width - 2 : 0; }
  // The link whose text covers (line, column), or -1.
  int linkAt(int line, int column) const;
};

// A new screen as the editor makes it: a window in the middle, double box
// with shadow, the colours of the bundled help.
EditScreen NewScreen(const std::string& name);

// Whether the window with its border (and shadow) lies within 80 x 25, and
// the words for what does not.
std::string WindowProblem(const helpfile::ScreenHead& head);

std::vector<EditScreen> ScreensOf(const helpfile::HelpSource& help);
helpfile::HelpSource HelpSourceOf(std::span<const EditScreen> screens);

// Upper case, as screen names are stored.
std::string UpperName(std::string name);

}  // namespace editor
