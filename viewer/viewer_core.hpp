#pragma once
// The viewer core shared by the viewer routine and the resident viewers:
// loading and drawing a screen's window, the selected link's bar, the poll of
// keyboard and mouse, and what each key does. The options say which viewer
// it serves; the caller owns the ViewerState and, with it, the history (the
// viewer routine empties it for every call, a resident viewer keeps it).
#include <span>

#include "helpfile/records.hpp"
#include "screen/kit.hpp"
#include "viewer/options.hpp"
#include "viewer/viewer_state.hpp"

namespace viewer {

class ViewerCore {
 public:
  ViewerCore(screen::Kit& kit, CoreOptions options) : kit_(kit), options_(options) {}

  const CoreOptions& options() const { return options_; }

  // Hides the hardware cursor and reads screen `screen` (a number outside
  // 1..screenCount reads screen 1); draws nothing. highlighted is 0.
  ScreenView LoadScreen(const HelpFile& file, int screen, const Placement& placement,
                        const ColourOverrides& overrides);
  // Puts the caller's saved screen (rows 1-25, columns 1-80) back and draws
  // the window over it: blank area, box, shadow, marks, link bars, text.
  void DrawWindow(const ScreenView& view, std::span<const uint16_t> savedScreen, bool hasHistory);
  // Paints the bar of link k: its text and one cell on each side.
  void PaintLink(const ScreenView& view, int k, int attribute);
  // Puts the selected bar and the hardware cursor on link `selected`.
  void UpdateHighlight(ScreenView& view, int selected);
  // Loads currentScreen (link 1 selected unless keepSelection) and draws it;
  // a currentScreen outside 1..screenCount becomes 1.
  void ShowScreen(ViewerState& state, bool keepSelection);

  // One look at the keyboard and, in mouse builds, the mouse: a KeyCode or 0.
  screen::KeyCode PollInput(ViewerState& state);
  // Carries out a key: moves the selection, or shows another screen.
  void ApplyKey(ViewerState& state, screen::KeyCode key);

  // One pass of the viewing loop: highlight, poll, apply. Returns the key.
  screen::KeyCode ViewingPass(ViewerState& state);
  // Passes until a key that leaves (Esc).
  void RunViewingLoop(ViewerState& state);

 private:
  screen::KeyCode readKeyboard();
  screen::KeyCode pollMouse(ViewerState& state);
  void hideCursor();
  void showCursor();

  screen::Kit& kit_;
  CoreOptions options_;
};

// The view LoadScreen makes of a screen's records, for records held in
// memory (an editor's screen): entries[n] and linkTexts[n] belong to slot n.
ScreenView ViewOfRecord(const helpfile::ScreenRecord& record, std::span<const helpfile::LinkEntry> entries,
                        std::span<const std::string> linkTexts, const Placement& placement,
                        const ColourOverrides& overrides, const CoreOptions& options);

// ---- selection and history, on the state alone ----

// Selects the nearest link one line below (+1) or above (-1), wrapping at the ends.
void MoveVertical(ViewerState& state, int direction);
// The first link whose text, or the cell right after it, lies under (row,
// column): selected and returned; 0 and the selection kept when there is none.
int LinkAtMouse(ViewerState& state, int row, int column);
// Records (currentScreen, selected) as the newest history entry.
void PushHistory(ViewerState& state);
// Records the entry as the newest; a full history drops its oldest.
void PushHistory(History& history, HistoryEntry entry);

// The screen actually shown for a screen number: numbers outside
// 1..screenCount show screen 1.
int16_t ScreenToShow(int screen, const helpfile::FileHeader& header);

}  // namespace viewer
