/*
 * Reads one screen at a time and holds the sizes of what comes back against the sizes its entry
 * and record state. Screen reads the entry first, since that locates the record and the name, then
 * composes the lines and writes the link texts into them. The error numbers are not looked at, so
 * the size rules are held for failed reads too.
 */
#include "fuzz/support/help_reading.hpp"

#include <vector>

#include "helpfile/screen_reading.hpp"

namespace txfuzz {

void HelpReading::Screen(int n) {
  int16_t error = 0;
  helpfile::ScreenEntry entry = helpfile::ReadScreenEntry(files_, handle_, header_, n, error);
  if (!screensRead_.insert({entry.recordPos, entry.namePos, entry.nameLen}).second) return;
  helpfile::ScreenRecord record = helpfile::ReadScreenRecord(files_, handle_, entry, error);
  Check(record.slots.size() == record.head.slotCount, "one slot for each of slotCount");
  Check(record.lines.size() == record.head.lines, "one stored line for each of lines");
  std::string name = helpfile::ReadScreenName(files_, handle_, entry, error);
  Check(name.size() == entry.nameLen, "a name of nameLen characters");
  std::vector<std::string> lines;
  for (const std::string& stored : record.lines) {
    lines.push_back(helpfile::ComposeLine(stored, record.head.width));
    Check(lines.back().size() == record.head.width, "a composed line of width characters");
  }
  for (const helpfile::LinkSlot& slot : record.slots) {
    if (slot.linkNo != 0) helpfile::PlaceLinkText(lines, slot, LinkText(slot.linkNo));
  }
  // Checked again because placing link texts changes the lines after their first check.
  for (const std::string& line : lines) Check(line.size() == record.head.width, "a line keeps its width");
}

const std::string& HelpReading::LinkText(uint16_t linkNo) {
  auto known = linkTexts_.find(linkNo);
  if (known != linkTexts_.end()) return known->second;
  int16_t error = 0;
  helpfile::LinkEntry link = helpfile::ReadLinkEntry(files_, handle_, header_, linkNo, error);
  std::string text = helpfile::ReadLinkText(files_, handle_, link, error);
  Check(text.size() == link.textLen, "a link text of textLen characters");
  // The returned reference stays good while more links are added, since a std::map does not move
  // its elements.
  return linkTexts_.emplace(linkNo, std::move(text)).first->second;
}

}  // namespace txfuzz
