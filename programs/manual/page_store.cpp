/*
 * Keeps both page slots in one continuous array, so that a view can run from one page into the
 * next.
 */
#include "programs/manual/page_store.hpp"

namespace manual {

PageStore::PageStore() {
  lines_.fill(std::string(kLineWidth, ' '));
  lines_[kSlotLines - 1] = std::string(kLineWidth, '=');
  lines_[kStoreLines - 1] = std::string(kLineWidth, '=');
}

void PageStore::setSlotLine(int slot, int line, std::string_view text) {
  std::string shown(text.substr(0, kLineWidth));
  shown.resize(kLineWidth, ' ');
  lines_[static_cast<size_t>(firstLine(slot) + line - 2)] = std::move(shown);
}

void PageStore::copySlot(int from, int to) {
  for (int i = 0; i < kSlotLines - 1; ++i) {
    lines_[static_cast<size_t>(firstLine(to) - 1 + i)] = lines_[static_cast<size_t>(firstLine(from) - 1 + i)];
  }
}

}  // namespace manual
