/*
 * Lookups and insertions stamp listings from one shared counter, so the smallest stamp marks the
 * listing to drop.
 */
#include "pc/dos/listing_snapshots.hpp"

#include <algorithm>

namespace pc {

// The pointer leads into snapshots_ and is good only until the next keep, which may move or erase
// its element.
const std::vector<DirectoryEntry>* ListingSnapshots::find(uint32_t serial, uint16_t folder) {
  for (Snapshot& s : snapshots_) {
    if (s.serial == serial && s.folder == folder) {
      s.lastUse = ++uses_;
      return &s.entries;
    }
  }
  return nullptr;
}

uint32_t ListingSnapshots::keep(uint16_t folder, std::vector<DirectoryEntry> entries) {
  if (snapshots_.size() == kKept) {
    auto oldest = std::min_element(snapshots_.begin(), snapshots_.end(),
                                   [](const Snapshot& a, const Snapshot& b) { return a.lastUse < b.lastUse; });
    snapshots_.erase(oldest);
  }
  // After 0xFFFFFFFF the count wraps to 0, so 1 comes next.
  if (++lastSerial_ == 0) lastSerial_ = 1;
  snapshots_.push_back({lastSerial_, folder, std::move(entries), ++uses_});
  return lastSerial_;
}

}  // namespace pc
