#pragma once
// Directory search, functions 4Eh and 4Fh: a search's state lives in the
// first 15h bytes of the DTA (drive, template, attributes, the next entry,
// which folder and which listing of it), so that several searches go on at
// once and a search resumes after any other calls; each entry found follows
// it in the DTA.
#include <cstdint>
#include <string>
#include <optional>
#include <vector>

#include "pc/core/memory.hpp"
#include "pc/dos/directory_listing.hpp"
#include "pc/dos/drives.hpp"
#include "pc/dos/file_call.hpp"
#include "pc/dos/listing_snapshots.hpp"

namespace pc {

class DirectorySearch {
 public:
  DirectorySearch(Memory& memory, const Drives& drives) : memory_(memory), drives_(drives) {}

  // Writes a new search's state to the DTA and finds its first entry.
  Outcome start(const DosName& name, uint8_t wanted, FarPtr dta);
  // Finds the next entry the search state in the DTA asks for.
  Outcome resume(FarPtr dta);
  // The drive a search state names; none when the DTA holds no search.
  std::optional<char> driveOf(FarPtr dta) const;

 private:
  // A folder of a drive: its letter and its path below the drive's folder.
  struct Folder {
    char drive;
    std::string path;
    bool operator==(const Folder&) const = default;
  };

  uint16_t folderNumber(const Folder& folder);
  void putFound(FarPtr dta, const DirectoryEntry& entry);
  // The listing the search in the DTA goes through: the one it made, else
  // a new one (kept, and named in the DTA).
  const std::vector<DirectoryEntry>& listingOf(FarPtr dta, uint16_t folder, const DriveRoot& root);

  Memory& memory_;
  const Drives& drives_;
  std::vector<Folder> folders_;  // numbered in the DTA of a search
  ListingSnapshots snapshots_;
};

}  // namespace pc
