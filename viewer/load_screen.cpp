// Reading a screen's records into the ScreenView it is shown from: placement,
// text lines with the link texts written in, links and colours.
#include <algorithm>

#include "helpfile/screen_reading.hpp"
#include "viewer/viewer_core.hpp"

namespace viewer {

namespace {

// Windows at the cursor end on row 24 and column 78 at most, leaving room for
// the shadow; a window too large for that still starts on the screen.
void PlaceWindow(ScreenView& view, const helpfile::ScreenHead& head, const Placement& placement) {
  int top = head.top;
  int left = head.left;
  if (placement.posFlag != 0) {
    top = placement.callerRow;
    left = placement.callerColumn;
    if (top + view.lines + 1 > 24) top = 23 - view.lines;
    if (left + view.width + 1 > 78) left = 77 - view.width;
    top = std::max(top, 1);
    left = std::max(left, 1);
  }
  view.boxTop = static_cast<int16_t>(top);
  view.boxLeft = static_cast<int16_t>(left);
  view.boxBottom = static_cast<int16_t>(top + view.lines + 1);
  view.boxRight = static_cast<int16_t>(left + view.width + 1);
}

int16_t FirstLetter(const std::string& text) {
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (byte == ' ' || byte == 0) continue;
    return static_cast<int16_t>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
  }
  return -1;
}

// A slot's link, its text written into its line. An empty slot is all zero.
ViewLink LoadLink(const helpfile::LinkSlot& slot, const helpfile::LinkEntry& entry, const std::string& linkText,
                  std::vector<std::string>& text) {
  if (slot.linkNo == 0) return {};
  helpfile::PlaceLinkText(text, slot, linkText);
  return {.target = static_cast<int16_t>(entry.target),
          .line = slot.line,
          .column = slot.column,
          .length = entry.textLen,
          .letter = FirstLetter(linkText)};
}

uint16_t Chosen(int16_t override, uint8_t own) { return override >= 1 && override <= 255 ? override : own; }

void SetColours(ScreenView& view, const helpfile::ScreenHead& head, const ColourOverrides& overrides) {
  view.boxColor = Chosen(overrides.box, head.boxColor);
  view.textColor = Chosen(overrides.text, head.textColor);
  view.linkColor = Chosen(overrides.link, head.linkColor);
  view.selectAttr = view.linkColor / 16 != 0 ? 15 : 112;
  // The old background (blink bit as intensity) becomes the foreground, the
  // old foreground without intensity the background: a mark never blinks.
  view.markAttr = static_cast<uint16_t>(view.textColor / 16 + (view.textColor & 7) * 16);
}

}  // namespace

int16_t ScreenToShow(int screen, const helpfile::FileHeader& header) {
  bool inTable = screen >= 1 && screen <= static_cast<int16_t>(header.screenCount);
  return static_cast<int16_t>(inTable ? screen : 1);
}

ScreenView ViewOfRecord(const helpfile::ScreenRecord& record, std::span<const helpfile::LinkEntry> entries,
                        std::span<const std::string> linkTexts, const Placement& placement,
                        const ColourOverrides& overrides, const CoreOptions& options) {
  const helpfile::ScreenHead& head = record.head;
  ScreenView view;
  view.lines = static_cast<uint16_t>(std::min<int>(head.lines, options.maxLines));
  view.width = head.width;
  view.boxType = head.boxType;
  view.autoLink = head.autoLink;
  PlaceWindow(view, head, placement);
  for (size_t k = 0; k < view.lines; ++k) view.text.push_back(helpfile::ComposeLine(record.lines[k], view.width));
  size_t slotsKept = std::min({record.slots.size(), static_cast<size_t>(options.maxLinks), entries.size()});
  for (size_t n = 0; n < slotsKept; ++n) {
    view.links.push_back(LoadLink(record.slots[n], entries[n], linkTexts[n], view.text));
  }
  view.slotCount = static_cast<uint16_t>(view.links.size());
  view.highlighted = 0;
  SetColours(view, head, overrides);
  return view;
}

ScreenView ViewerCore::LoadScreen(const HelpFile& file, int screen, const Placement& placement,
                                  const ColourOverrides& overrides) {
  hideCursor();
  int16_t ignored = 0;  // a failed read leaves what was read; the window is drawn from that
  helpfile::ScreenEntry entry =
      helpfile::ReadScreenEntry(*file.files, file.handle, file.header, ScreenToShow(screen, file.header), ignored);
  // The whole record is read, lines past those the viewer holds included.
  helpfile::ScreenRecord record = helpfile::ReadScreenRecord(*file.files, file.handle, entry, ignored);
  size_t slotsKept = std::min(record.slots.size(), static_cast<size_t>(options_.maxLinks));
  std::vector<uint16_t> linkNumbers;
  for (size_t n = 0; n < slotsKept; ++n) linkNumbers.push_back(record.slots[n].linkNo);
  std::vector<helpfile::LinkEntry> entries =
      helpfile::ReadLinkEntries(*file.files, file.handle, file.header, linkNumbers, ignored);
  std::vector<std::string> linkTexts = helpfile::ReadLinkTexts(*file.files, file.handle, entries, ignored);
  return ViewOfRecord(record, entries, linkTexts, placement, overrides, options_);
}

}  // namespace viewer
