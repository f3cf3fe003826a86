#pragma once
// Undo and redo of every change to the screens. A change to one screen keeps
// that screen as it was; a change to the set of screens (add, delete,
// rename, move, which renumber links) keeps them all. Undoing puts the kept
// state back and keeps the present one for redo, so the two are one swap.
#include <cstddef>
#include <deque>
#include <vector>

#include "programs/editor/help_document.hpp"

namespace editor {

// Where the user was, given back with the state.
struct EditPlace {
  int screen = 1;  // from 1
  int line = 1;
  int column = 1;
};

class UndoHistory {
 public:
  static constexpr size_t kMostSteps = 10000;

  // A change made to screen place.screen alone, which was `before`.
  void screenChanged(EditScreen before, EditPlace place);
  // A change made to the set of screens, which was `before`.
  void allChanged(std::vector<EditScreen> before, EditPlace place);

  // Puts the last change back; false when there is none. place: where it was made.
  bool undo(std::vector<EditScreen>& screens, EditPlace& place);
  bool redo(std::vector<EditScreen>& screens, EditPlace& place);

  // Whether the screens are as last saved (or as opened).
  bool atSavedState() const { return done_.size() == savedAt_ && !savedLost_; }
  void markSaved() { savedAt_ = done_.size(); savedLost_ = false; }

 private:
  struct Step {
    EditPlace place;
    bool all = false;
    std::vector<EditScreen> screens;  // one screen (at place.screen), or all
  };
  static void swap(Step& step, std::vector<EditScreen>& screens, EditPlace& place);
  void push(Step step);

  std::deque<Step> done_;
  std::vector<Step> undone_;
  size_t savedAt_ = 0;
  bool savedLost_ = false;  // the saved state fell off the front or out of redo
};

}  // namespace editor
