#pragma once
// TXVIEW's window of keys (F1 or ? on a screen): the viewer's keys and its
// own, until a key.
#include "programs/view/view_screen.hpp"

namespace view {

void ShowKeys(ViewScreen& screen);

}  // namespace view
