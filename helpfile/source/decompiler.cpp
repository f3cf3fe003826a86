/*
 * Writes a help file's screens and link table as source text: the first screen's settings as
 * defaults, then for each screen a block with the settings that differ and its text with the links
 * marked up. Link texts are first laid over the expanded lines, so that columns count as the
 * window shows them, and each line is then cut apart at its links. The finished text is parsed
 * again and the shown screens compared. What cannot be carried over goes into the caller's
 * warnings; the text is returned even then.
 */
#include "helpfile/source/decompiler.hpp"

#include <algorithm>

#include "helpfile/screen_reading.hpp"
#include "helpfile/source/help_source_parser.hpp"
#include "helpfile/source/shown_screens.hpp"
#include "helpfile/source/source_markup.hpp"

namespace helpsource {

namespace {

struct Settings {
  std::string window, box, colors, autoLink;
};

// The window's height is taken from the number of stored lines, not from the head.
Settings SettingsOf(const helpfile::ScreenSource& screen) {
  const helpfile::ScreenHead& h = screen.head;
  return {"WINDOW " + std::to_string(h.left) + " " + std::to_string(h.top) + " " + std::to_string(h.width) + " " +
              std::to_string(screen.storedLines.size()),
          "BOX " + std::to_string(h.boxType),
          "COLORS " + std::to_string(h.boxColor) + " " + std::to_string(h.textColor) + " " +
              std::to_string(h.linkColor),
          std::string("AUTOLINK ") + (h.autoLink != 0 ? "ON" : "OFF")};
}

void WriteSettings(std::string& out, const Settings& s, const Settings* defaults) {
  for (auto field : {&Settings::window, &Settings::box, &Settings::colors, &Settings::autoLink}) {
    // Settings are compared as the source lines they become, so a window that differs only in its
    // width still gets a whole WINDOW line. Without defaults all four lines are written.
    if (defaults == nullptr || s.*field != defaults->*field) out += s.*field + "\n";
  }
}

std::string TargetName(const helpfile::HelpSource& help, uint16_t target) {
  if (target >= 1 && target <= help.screens.size()) return help.screens[target - 1].name;
  return "#" + std::to_string(target);
}

std::string RightTrimmed(std::string text) {
  // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole text
  // goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ScreenWriter {
 public:
  ScreenWriter(const helpfile::HelpSource& help, size_t number, std::vector<std::string>& warnings)
      : help_(help), screen_(help.screens[number]), number_(number + 1), warnings_(warnings) {}

  std::vector<std::string> lines() {
    std::vector<std::string> shown;
    for (const std::string& stored : screen_.storedLines) shown.push_back(helpfile::ComposeLine(stored, width()));
    for (const helpfile::LinkSlot& slot : screen_.slots) {
      if (slot.linkNo != 0) helpfile::PlaceLinkText(shown, slot, help_.links[slot.linkNo - 1].text);
    }
    std::vector<std::string> out;
    for (size_t k = 0; k < shown.size(); ++k) out.push_back(line(k + 1, shown[k]));
    while (!out.empty() && out.back().empty()) out.pop_back();
    // Empty lines at the end need no source, since the parser fills a screen up to the line count
    // of its WINDOW.
    return out;
  }

 private:
  int width() const { return screen_.head.width; }

  void warn(const std::string& message) {
    warnings_.push_back("screen " + std::to_string(number_) + " (" + screen_.name + "): " + message);
  }

  // The source of text line k: its characters with the links that begin on
  // it, in slot order where several begin at one column.
  std::string line(size_t k, const std::string& shown) {
    std::vector<helpfile::LinkSlot> slots;
    for (const helpfile::LinkSlot& slot : screen_.slots) {
      if (slot.line == k) slots.push_back(slot);
    }
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
    std::string out;
    size_t next = 1;  // the first column not yet written
    for (const helpfile::LinkSlot& slot : slots) {
      // After a link over columns 5-8 `next` is 9, so a slot at column 7 would write columns twice
      // and is dropped with a warning.
      if (slot.column < next || slot.column > width()) {
        warn("a link on line " + std::to_string(k) + " at column " + std::to_string(slot.column) +
             (slot.column < next ? " overlaps the link before it" : " lies outside the window") + "; it is left out");
        continue;
      }
      out += LineSource(shown.substr(next - 1, slot.column - next));
      if (slot.linkNo == 0) {
        out += "[>]";
        // An empty slot covers no columns: the character under it is still to be written, and a
        // link at the same column may follow.
        next = slot.column;
        continue;
      }
      const helpfile::LinkSource& link = help_.links[slot.linkNo - 1];
      out += LinkSource(link.text, TargetName(help_, link.target));
      // A link of 4 characters at column 5 moves `next` to 9. The columns it covers are not taken
      // from `shown` again, as the markup already carries their text.
      next = slot.column + link.text.size();
    }
    if (next <= shown.size()) out += LineSource(RightTrimmed(shown.substr(next - 1)));
    // The parser looks for END before it decodes markup, so a text line reading just END would
    // close the text early; its E is written as a character code instead.
    if (out == "END") out = "[#45]ND";
    return out;
  }

  const helpfile::HelpSource& help_;
  const helpfile::ScreenSource& screen_;
  size_t number_;
  std::vector<std::string>& warnings_;
};

// Compiles the source again and says where it would not give the same
// screens.
void Verify(const std::string& source, const helpfile::HelpSource& help, std::vector<std::string>& warnings) {
  ParsedSource parsed = ParseHelpSource(source);
  for (const SourceError& e : parsed.errors) {
    warnings.push_back("the source will not compile as it stands: line " + std::to_string(e.line) + ": " + e.message);
  }
  // A source with errors parses to empty help data, so a comparison would say nothing about the
  // screens.
  if (!parsed.errors.empty()) return;
  for (const std::string& d : ScreenDifferences(ShownScreens(help), ShownScreens(parsed.help))) {
    warnings.push_back("compiled again, " + d);
  }
}

}  // namespace

std::string DecompileHelpSource(const helpfile::HelpSource& help, std::vector<std::string>& warnings) {
  std::string out = "; Help source written by txhc --decompile.\n";
  Settings defaults;
  if (!help.screens.empty()) {
    // The first screen's settings serve as the defaults, so its own block repeats none of them.
    defaults = SettingsOf(help.screens.front());
    out += "\n";
    WriteSettings(out, defaults, nullptr);
  }
  for (size_t n = 0; n < help.screens.size(); ++n) {
    const helpfile::ScreenSource& screen = help.screens[n];
    for (const helpfile::LinkSlot& slot : screen.slots) {
      if (slot.linkNo == 0) continue;
      uint16_t target = help.links[slot.linkNo - 1].target;
      if (target < 1 || target > help.screens.size()) {
        warnings.push_back("screen " + std::to_string(n + 1) + " (" + screen.name + "): a link leads to screen " +
                           std::to_string(target) + ", which the file does not have");
      }
    }
    out += "\nSCREEN " + NameSource(screen.name) + "\n";
    WriteSettings(out, SettingsOf(screen), &defaults);
    out += "TEXT\n";
    for (const std::string& line : ScreenWriter(help, n, warnings).lines()) out += line + "\n";
    out += "END\n";
  }
  Verify(out, help, warnings);
  return out;
}

}  // namespace helpsource
