#include "programs/editor/undo_history.hpp"

#include <utility>

namespace editor {

void UndoHistory::screenChanged(EditScreen before, EditPlace place) {
  std::vector<EditScreen> kept;
  kept.push_back(std::move(before));
  push({place, false, std::move(kept)});
}

void UndoHistory::allChanged(std::vector<EditScreen> before, EditPlace place) {
  push({place, true, std::move(before)});
}

void UndoHistory::push(Step step) {
  if (savedAt_ > done_.size()) savedLost_ = true;  // the saved state was among those undone
  undone_.clear();
  done_.push_back(std::move(step));
  if (done_.size() > kMostSteps) {
    done_.pop_front();
    if (savedAt_ == 0) savedLost_ = true;
    else --savedAt_;
  }
}

// Puts the step's state in place and keeps the present one in the step;
// place goes to where the step was made.
void UndoHistory::swap(Step& step, std::vector<EditScreen>& screens, EditPlace& place) {
  if (step.all) std::swap(step.screens, screens);
  else std::swap(step.screens[0], screens[static_cast<size_t>(step.place.screen - 1)]);
  EditPlace made = step.place;
  step.place = place;
  if (!step.all) step.place.screen = made.screen;  // the screen the step keeps
  place = made;
}

bool UndoHistory::undo(std::vector<EditScreen>& screens, EditPlace& place) {
  if (done_.empty()) return false;
  Step step = std::move(done_.back());
  done_.pop_back();
  swap(step, screens, place);
  undone_.push_back(std::move(step));
  return true;
}

bool UndoHistory::redo(std::vector<EditScreen>& screens, EditPlace& place) {
  if (undone_.empty()) return false;
  Step step = std::move(undone_.back());
  undone_.pop_back();
  swap(step, screens, place);
  done_.push_back(std::move(step));
  return true;
}

}  // namespace editor
