#pragma once
// What a directory search (functions 4Eh and 4Fh) sees of a host folder: its
// entries under the names DOS sees them by (see name_aliases.hpp), in a
// fixed order, each with its attributes, time, date and size as a directory
// entry gives them, and the matching of a search template against them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// A name as a directory entry holds it: 8 characters of name and 3 of
// extension, blank-padded ("TXDOCS  EXE").
using EntryName = std::array<char, 11>;

struct DirectoryEntry {
  EntryName name{};
  uint8_t attributes = 0;
  uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  uint32_t size = 0;

  // "TXDOCS.EXE", "HELP", "..".
  std::string displayName() const;
};

// The template of a search: "*.*", "TX*.EXE", "DEMO?.HLP"; '*' fills its part
// with '?', which matches any character, the blank padding included.
EntryName searchTemplate(const std::string& component);
bool matches(const EntryName& pattern, const EntryName& name);

class DriveRoot;

// The entries of a folder of the drive (a path relative to its root, "" for
// the root) sorted by name, "." and ".." first in a folder that is not the
// root. Links that lead out of the drive, and what is neither a file nor a
// folder, are left out.
std::vector<DirectoryEntry> listFolder(const DriveRoot& root, const std::string& folder);

}  // namespace pc
