/*
 * Turns a help source into screens the editor can change, and back. On the way in, each stored
 * line is composed to the window's width, the link texts are laid over it and the trailing blanks
 * are cut. On the way out, the link texts are read from the edited lines again and collected in
 * one table for all screens, where links with the same target and text share an entry. Slots refer
 * to that table by numbers from 1, with 0 for an empty slot.
 */
#include "programs/editor/help_document.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "helpfile/screen_reading.hpp"
#include "helpfile/text_expansion.hpp"

namespace editor {

namespace {

// A line as the window holds it, its trailing blanks cut.
std::string Trimmed(std::string line) {
  size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

EditScreen ScreenOf(const helpfile::ScreenSource& source, const std::vector<helpfile::LinkSource>& links) {
  EditScreen screen;
  screen.head = source.head;
  // A compiled source's head leaves these to the writer: they are its lines and slots.
  screen.head.lines = static_cast<uint8_t>(source.storedLines.size());
  screen.head.slotCount = static_cast<uint8_t>(source.slots.size());
  screen.name = source.name;
  std::vector<std::string> lines;
  // The lines keep their full width until the link texts are placed; trimming comes last, as it
  // may cut blanks the links lie over.
  for (const std::string& stored : source.storedLines) lines.push_back(helpfile::ComposeLine(stored, source.head.width));
  for (const helpfile::LinkSlot& slot : source.slots) {
    EditLink link{.line = slot.line, .column = slot.column, .length = 0, .target = 0, .empty = true, .text = ""};
    // A number of 0, or one past the end of the table, leaves an empty slot of length 0 that keeps
    // its place on the screen.
    if (slot.linkNo != 0 && slot.linkNo <= links.size()) {
      link.empty = false;
      const helpfile::LinkSource& entry = links[slot.linkNo - 1u];
      helpfile::PlaceLinkText(lines, slot, entry.text);
      link.length = static_cast<int>(entry.text.size());
      link.target = entry.target;
      link.text = entry.text;
    }
    screen.links.push_back(link);
  }
  for (std::string& line : lines) screen.lines.push_back(Trimmed(line));
  return screen;
}

// Whether the link's text is the line's characters under it: it lies
// within the window and no other link lies over any of its characters.
bool TextOnTheLine(const EditScreen& screen, const EditLink& link) {
  if (link.line < 1 || link.line > static_cast<int>(screen.lines.size())) return false;
  if (link.column < 1 || link.column - 1 + link.length > screen.head.width) return false;
  for (const EditLink& other : screen.links) {
    // The link is told from the others by its address, so it must be an element of screen.links; a
    // copy would be found to overlap its own original.
    if (&other == &link || other.line != link.line || other.length == 0) continue;
    // The ends are exclusive: a link at column 5 of length 3 covers 5 to 7, so one starting at 8
    // does not overlap it.
    if (other.column < link.column + link.length && link.column < other.column + other.length) return false;
  }
  return true;
}

std::string LinkText(const EditScreen& screen, const EditLink& link) {
  if (!TextOnTheLine(screen, link)) return link.text;
  std::string line = screen.lines[static_cast<size_t>(link.line - 1)];
  // The line was trimmed, so blanks at the link's end may be gone: "AB" under a link of length 4
  // is padded back to four characters.
  line.resize(std::max(line.size(), static_cast<size_t>(link.column - 1 + link.length)), ' ');
  return line.substr(static_cast<size_t>(link.column - 1), static_cast<size_t>(link.length));
}

bool InReadingOrder(const EditLink& a, const EditLink& b) {
  return std::pair(a.line, a.column) < std::pair(b.line, b.column);
}

}  // namespace

// Gives an index from 0, or -1 for none. Empty slots have length 0 and are not found.
int EditScreen::linkAt(int line, int column) const {
  for (size_t k = 0; k < links.size(); ++k) {
    const EditLink& link = links[k];
    if (link.length > 0 && link.line == line && column >= link.column && column < link.column + link.length)
      return static_cast<int>(k);
  }
  return -1;
}

EditScreen NewScreen(const std::string& name) {
  EditScreen screen;
  screen.name = UpperName(name);
  screen.head = {.left = 15, .top = 6, .width = 50, .lines = 10, .boxType = -2,
                 .boxColor = 31, .textColor = 27, .linkColor = 30, .slotCount = 0, .autoLink = 0};
  // One empty string for each line of the window, so the text agrees with the head's count.
  screen.lines.assign(screen.head.lines, "");
  return screen;
}

// Gives the first rule broken, or an empty string when the window fits. A negative box type means
// a shadow, which takes two more columns and one more row.
std::string WindowProblem(const helpfile::ScreenHead& head) {
  int shadow = head.boxType < 0 ? 1 : 0;
  if (head.width < 3) return "a window is at least 3 columns wide";
  if (head.lines < 1) return "a window holds at least 1 line";
  if (head.left < 1 || head.top < 1) return "the window starts off the screen";
  // With a shadow and width 50, left 27 just fits: 27 + 50 + 1 + 2 = 80.
  if (head.left + head.width + 1 + 2 * shadow > kScreenColumns) return "the window reaches past column 80";
  if (head.top + head.lines + 1 + shadow > kScreenRows) return "the window reaches past row 25";
  return "";
}

std::vector<EditScreen> ScreensOf(const helpfile::HelpSource& help) {
  std::vector<EditScreen> screens;
  screens.reserve(help.screens.size());
  for (const helpfile::ScreenSource& source : help.screens) screens.push_back(ScreenOf(source, help.links));
  return screens;
}

helpfile::HelpSource HelpSourceOf(std::span<const EditScreen> screens) {
  helpfile::HelpSource help;
  std::map<std::pair<uint16_t, std::string>, uint16_t> linkNumbers;
  for (const EditScreen& screen : screens) {
    helpfile::ScreenSource source;
    source.head = screen.head;
    source.name = screen.name;
    for (const std::string& line : screen.lines) source.storedLines.push_back(helpfile::EncodeText(line).value_or(""));
    source.storedLines.resize(screen.head.lines);
    source.head.slotCount = static_cast<uint8_t>(screen.links.size());
    std::vector<const EditLink*> links;
    for (const EditLink& link : screen.links) links.push_back(&link);
    // Pointers are sorted, not the links: the screen stays as it is, and LinkText gets the very
    // elements it compares by address.
    std::stable_sort(links.begin(), links.end(), [](const EditLink* a, const EditLink* b) { return InReadingOrder(*a, *b); });
    for (const EditLink* placed : links) {
      const EditLink& link = *placed;
      helpfile::LinkSlot slot{static_cast<uint8_t>(link.column), static_cast<uint8_t>(link.line), 0};
      if (!link.empty) {
        auto key = std::make_pair(static_cast<uint16_t>(link.target), LinkText(screen, link));
        // The number offered is that of the next table entry, and emplace keeps an older one if
        // the key exists. Two links to screen 3 reading INDEX, even on different screens, thus get
        // the same number.
        auto [entry, fresh] = linkNumbers.emplace(key, static_cast<uint16_t>(help.links.size() + 1));
        if (fresh) help.links.push_back({key.first, key.second});
        slot.linkNo = entry->second;
      }
      source.slots.push_back(slot);
    }
    help.screens.push_back(std::move(source));
  }
  return help;
}

// Changes only a to z, so accented letters of the code page stay as they are. Outer blanks go,
// inner ones stay: " my page " becomes "MY PAGE", and blanks alone become an empty name.
std::string UpperName(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  size_t first = name.find_first_not_of(' ');
  size_t last = name.find_last_not_of(' ');
  return first == std::string::npos ? "" : name.substr(first, last - first + 1);
}

}  // namespace editor
