/*
 * Chooses the two neighbouring pages to hold from the pager's top line, then fills the slots by
 * copying where possible and loading otherwise.
 */
#include "programs/manual/store_filling.hpp"

#include <algorithm>

namespace manual {

int FillStore(PageStore& store, int top, int pageCount, const PageLoader& load) {
  // With 10 pages, top 130 gives 130 / 64 + 1 = 3: pages 3 and 4 are held and 128 is returned.
  int h = std::max(1, std::min(top / kSlotLines + 1, pageCount - 1));
  int next = h + 1 <= pageCount ? h + 1 : 0;
  // Copy before loading: one page forward, slot 2 already holds h and would be overwritten below;
  // one page back, slot 1 holds the new next page.
  if (store.pageHeld(2) == h) {
    store.copySlot(2, 1);
    store.setPageHeld(1, h);
  } else if (next != 0 && store.pageHeld(1) == next) {
    store.copySlot(1, 2);
    store.setPageHeld(2, next);
  }
  if (store.pageHeld(1) != h) {
    load(h, 1);
    store.setPageHeld(1, h);
  }
  if (next != 0 && store.pageHeld(2) != next) {
    load(next, 2);
    store.setPageHeld(2, next);
  }
  return (h - 1) * kSlotLines;
}

}  // namespace manual
