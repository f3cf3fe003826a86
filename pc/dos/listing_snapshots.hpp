#pragma once
// The listings that directory searches go through. A search lists its
// folder once, when it starts, and every next entry comes from that
// listing, so a whole search costs one reading of the folder: it sees the
// folder as it was when it began, as a program that deletes each file it
// finds expects. A few listings are kept, the least recently used let go
// first; a search whose listing was let go lists its folder again.
#include <cstdint>
#include <vector>

#include "pc/dos/directory_listing.hpp"

namespace pc {

class ListingSnapshots {
 public:
  // The listing kept under the serial for the searched folder; null when
  // there is none (let go, or a serial from another folder's search).
  const std::vector<DirectoryEntry>* find(uint32_t serial, uint16_t folder);
  // Keeps a new listing of the folder; returns its serial, never 0.
  uint32_t keep(uint16_t folder, std::vector<DirectoryEntry> entries);

 private:
  static constexpr size_t kKept = 16;

  struct Snapshot {
    uint32_t serial;
    uint16_t folder;
    std::vector<DirectoryEntry> entries;
    uint64_t lastUse;
  };

  std::vector<Snapshot> snapshots_;
  uint32_t lastSerial_ = 0;
  uint64_t uses_ = 0;
};

}  // namespace pc
