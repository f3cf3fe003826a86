// What each key does while a screen is shown (the table of viewer_keys.hpp):
// moving the selection between links, following a link, paging on and going
// back through the history.
#include <cstdlib>
#include <limits>

#include "screen/key_codes.hpp"
#include "viewer/viewer_core.hpp"
#include "viewer/viewer_keys.hpp"

namespace viewer {

namespace {

int16_t NextLink(const ViewerState& state) {
  return static_cast<int16_t>(state.selected >= state.view.slotCount ? 1 : state.selected + 1);
}

int16_t PreviousLink(const ViewerState& state) {
  return static_cast<int16_t>(state.selected <= 1 ? state.view.slotCount : state.selected - 1);
}

// From the link after the selected one on, wrapping, until a link begins
// with the letter or the walk is back where it started.
void SelectByLetter(ViewerState& state, screen::KeyCode letter) {
  const int16_t start = state.selected;
  do {
    state.selected = NextLink(state);
  } while (state.view.link(state.selected).letter != letter && state.selected != start);
}

void FollowLink(ViewerCore& core, ViewerState& state) {
  PushHistory(state);
  state.currentScreen = state.view.link(state.selected).target;
  core.ShowScreen(state, false);
}

void GoBack(ViewerCore& core, ViewerState& state) {
  History& history = state.history;
  const HistoryEntry& newest = history.entries[static_cast<size_t>(history.count - 1)];
  state.currentScreen = newest.screen;
  state.selected = newest.link;
  --history.count;
  core.ShowScreen(state, true);
}

void PageOn(ViewerCore& core, ViewerState& state) {
  PushHistory(state);
  ++state.currentScreen;
  core.ShowScreen(state, false);
}

bool CanPageOn(const ViewerState& state) {
  return state.view.autoLink != 0 && state.currentScreen < static_cast<int16_t>(state.file.header.screenCount);
}

// Every action but going back, paging on and leaving moves between links or
// follows one: on a screen without links it does nothing.
bool NeedsLinks(KeyAction action) {
  return action != KeyAction::GoBack && action != KeyAction::PageOn && action != KeyAction::Leave;
}

}  // namespace

// Going back needs a history; paging on, a screen that allows it and a
// screen after it.
void ViewerCore::ApplyKey(ViewerState& state, screen::KeyCode key) {
  const bool hasLinks = state.view.slotCount > 0;
  const ViewerKey* entry = FindViewerKey(key);
  if (entry == nullptr) {
    if (hasLinks && IsFirstLetterKey(key)) SelectByLetter(state, key);
    return;
  }
  if (!hasLinks && NeedsLinks(entry->action)) return;
  switch (entry->action) {
    case KeyAction::NextLink: state.selected = NextLink(state); break;
    case KeyAction::PreviousLink: state.selected = PreviousLink(state); break;
    case KeyAction::LinkBelow: MoveVertical(state, +1); break;
    case KeyAction::LinkAbove: MoveVertical(state, -1); break;
    case KeyAction::FollowLink: FollowLink(*this, state); break;
    case KeyAction::GoBack:
      if (state.history.count > 0) GoBack(*this, state);
      break;
    case KeyAction::PageOn:
      if (CanPageOn(state)) PageOn(*this, state);
      break;
    case KeyAction::Leave: break;
  }
}

void PushHistory(ViewerState& state) { PushHistory(state.history, {state.currentScreen, state.selected}); }

void PushHistory(History& history, HistoryEntry entry) {
  if (history.count < History::kCapacity) {
    ++history.count;
  } else {
    for (size_t k = 1; k < history.entries.size(); ++k) history.entries[k - 1] = history.entries[k];
  }
  history.entries[static_cast<size_t>(history.count - 1)] = entry;
}

// Walks from the selected link in the direction while the distance to the
// wanted position (same column, next line) shrinks; the nearest link met is
// selected, or the end link when the walk reached it.
void MoveVertical(ViewerState& state, int direction) {
  const int count = state.view.slotCount;
  const int endLink = direction > 0 ? count : 1;
  const int wrapLink = direction > 0 ? 1 : count;
  if (state.selected == endLink) {
    state.selected = static_cast<int16_t>(wrapLink);
    return;
  }
  const int wanted = direction * 256 + state.view.link(state.selected).position();
  // Larger than any distance, also between the far-off positions of a damaged
  // file, so that the first link walked to is always a candidate.
  int nearest = std::numeric_limits<int>::max();
  int best = 0;
  int distance = 0;
  do {
    state.selected = static_cast<int16_t>(state.selected + direction);
    distance = std::abs(state.view.link(state.selected).position() - wanted);
    if (distance < nearest) {
      nearest = distance;
      best = state.selected;
    }
  } while (nearest >= distance && state.selected != endLink);
  if (nearest < distance) state.selected = static_cast<int16_t>(best);
}

}  // namespace viewer
