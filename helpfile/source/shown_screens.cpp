/*
 * Turns help screens into plain values that can be compared, and puts their differences into
 * words. ShownScreens builds one value a screen, composing its stored lines and then laying the
 * link texts over them, so two sources whose stored bytes or link numbering differ still compare
 * equal when they show the same. ScreenDifferences takes two such lists and pairs the screens by
 * position.
 */
#include "helpfile/source/shown_screens.hpp"

#include "helpfile/screen_reading.hpp"

namespace helpsource {

namespace {

ShownScreen ShownScreenOf(const helpfile::ScreenSource& screen, const helpfile::HelpSource& help) {
  const helpfile::ScreenHead& head = screen.head;
  ShownScreen shown{screen.name, head.left, head.top, head.width, static_cast<int>(screen.storedLines.size()),
                    head.boxType, head.boxColor, head.textColor, head.linkColor, head.autoLink != 0, {}, {}};
  for (const std::string& stored : screen.storedLines) shown.text.push_back(helpfile::ComposeLine(stored, head.width));
  // The text lines must all be composed before this loop, because PlaceLinkText works on
  // shown.text.
  for (const helpfile::LinkSlot& slot : screen.slots) {
    ShownLink link{slot.line, slot.column, slot.linkNo == 0, 0, ""};
    // Link numbers count from 1, so number 3 takes links[2]; 0 marks an empty slot. A number past
    // the table leaves target 0 and no text, but the slot is still listed.
    if (!link.empty && slot.linkNo <= help.links.size()) {
      const helpfile::LinkSource& entry = help.links[slot.linkNo - 1];
      link.target = entry.target;
      link.text = entry.text;
      helpfile::PlaceLinkText(shown.text, slot, entry.text);
    }
    shown.links.push_back(link);
  }
  return shown;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void CompareScreen(int number, const ShownScreen& a, const ShownScreen& b, std::vector<std::string>& out) {
  std::string screen = "screen " + std::to_string(number) + " (" + a.name + "): ";
  if (a.name != b.name) out.push_back(screen + "the name differs: " + Quoted(b.name));
  if (a.left != b.left || a.top != b.top || a.width != b.width || a.lines != b.lines) {
    out.push_back(screen + "the window differs");
  }
  if (a.boxType != b.boxType) out.push_back(screen + "the box type differs");
  if (a.boxColor != b.boxColor || a.textColor != b.textColor || a.linkColor != b.linkColor) {
    out.push_back(screen + "the colours differ");
  }
  if (a.autoLink != b.autoLink) out.push_back(screen + "auto linking differs");
  // Only lines that both screens have are compared; a differing line count is already told as a
  // window difference.
  for (size_t k = 0; k < a.text.size() && k < b.text.size(); ++k) {
    if (a.text[k] != b.text[k]) out.push_back(screen + "text line " + std::to_string(k + 1) + " differs");
  }
  if (a.links != b.links) out.push_back(screen + "the links differ (their places, order, texts or targets)");
}

}  // namespace

std::vector<ShownScreen> ShownScreens(const helpfile::HelpSource& help) {
  std::vector<ShownScreen> screens;
  for (const helpfile::ScreenSource& screen : help.screens) screens.push_back(ShownScreenOf(screen, help));
  return screens;
}

std::vector<std::string> ScreenDifferences(const std::vector<ShownScreen>& a, const std::vector<ShownScreen>& b) {
  std::vector<std::string> out;
  // With unequal counts the pairing by position would mean little, so the counts are the only
  // difference told.
  if (a.size() != b.size()) {
    out.push_back(std::to_string(a.size()) + " screens against " + std::to_string(b.size()));
    return out;
  }
  for (size_t n = 0; n < a.size(); ++n) CompareScreen(static_cast<int>(n + 1), a[n], b[n], out);
  return out;
}

}  // namespace helpsource
