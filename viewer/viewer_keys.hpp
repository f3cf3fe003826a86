#pragma once
// The keys of a shown help screen, one table: what each key does in the
// viewing loop (apply_key.cpp, viewing_loop.cpp) and how the host's line
// below the PC screen names it (apps/hint_lines.hpp).
//
// A key of the table does what the table says. Any other key from '0' to
// 'Z' (0-9, the signs : ; < = > ? @, and A-Z, small letters read as
// capitals) selects the next link that begins with it. The table holds no
// key of that range, so first-letter selection never hides a key of the
// table, nor the other way round.
#include <array>

#include "screen/key_codes.hpp"

namespace viewer {

enum class KeyAction {
  NextLink,      // the link after the selected one, wrapping after the last
  PreviousLink,  // the link before it, wrapping before the first
  LinkBelow,     // the nearest link a line below, wrapping at the end
  LinkAbove,     // the nearest link a line above, wrapping at the start
  FollowLink,    // the selected link's screen; the history keeps the one left
  GoBack,        // the newest screen of the history, its link selected again
  PageOn,        // the next screen, where the screen allows paging on
  Leave,         // ends the viewing loop
};

struct ViewerKey {
  screen::KeyCode key;
  KeyAction action;
  // The hint line's words: the key's name and what it is for; null for a
  // key the line leaves out. Keys with the same words are named together
  // ("Tab, Shift-Tab: links").
  const char* hintName;
  const char* hintWords;
};

inline constexpr std::array kViewerKeys{
    ViewerKey{screen::kTab, KeyAction::NextLink, "Tab", "links"},
    ViewerKey{screen::kShiftTab, KeyAction::PreviousLink, "Shift-Tab", "links"},
    ViewerKey{screen::kSpace, KeyAction::NextLink, nullptr, nullptr},
    ViewerKey{screen::kRight, KeyAction::NextLink, nullptr, nullptr},
    ViewerKey{screen::kLeft, KeyAction::PreviousLink, nullptr, nullptr},
    ViewerKey{screen::kDown, KeyAction::LinkBelow, nullptr, nullptr},
    ViewerKey{screen::kUp, KeyAction::LinkAbove, nullptr, nullptr},
    ViewerKey{screen::kEnter, KeyAction::FollowLink, "Enter", "follow"},
    ViewerKey{screen::kPgUp, KeyAction::GoBack, "PgUp", "back"},
    ViewerKey{screen::kPgDn, KeyAction::PageOn, nullptr, nullptr},
    ViewerKey{screen::kEsc, KeyAction::Leave, "Esc", "leave"},
};

// The range of first-letter selection.
constexpr screen::KeyCode kFirstLetterLow = '0';
constexpr screen::KeyCode kFirstLetterHigh = 'Z';

constexpr bool IsFirstLetterKey(screen::KeyCode key) { return key >= kFirstLetterLow && key <= kFirstLetterHigh; }

// The table's entry for the key; null for a key not in it.
constexpr const ViewerKey* FindViewerKey(screen::KeyCode key) {
  for (const ViewerKey& entry : kViewerKeys)
    if (entry.key == key) return &entry;
  return nullptr;
}

// Whether the table gives the key this action.
constexpr bool KeyDoes(screen::KeyCode key, KeyAction action) {
  const ViewerKey* entry = FindViewerKey(key);
  return entry != nullptr && entry->action == action;
}

constexpr bool TableLeavesFirstLettersFree() {
  for (const ViewerKey& entry : kViewerKeys)
    if (IsFirstLetterKey(entry.key)) return false;
  return true;
}
static_assert(TableLeavesFirstLettersFree(), "a key of the table would hide a first letter");

}  // namespace viewer
