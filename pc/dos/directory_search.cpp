/*
 * Carries out find-first and find-next with the search's position kept in the program's DTA. start
 * writes the state there and then calls resume, so the first entry is found by the same path as
 * the later ones. This object keeps what the DTA only refers to: the folders by number and the
 * listings by serial. resume reads the state back, walks the listing from the stored position, and
 * writes the entry found behind the state.
 */
#include "pc/dos/directory_search.hpp"

#include <algorithm>
#include <string>

#include "pc/dos/file_attributes.hpp"
#include "pc/dos/file_errors.hpp"

namespace pc {

namespace {

constexpr int kDriveLetters = 26;

// The DTA of a directory search: the search's state, then the entry found.
constexpr uint16_t kSearchDrive = 0x00;  // 1 for A:
constexpr uint16_t kSearchTemplate = 0x01;
constexpr uint16_t kSearchAttributes = 0x0C;
constexpr uint16_t kSearchNextEntry = 0x0D;
constexpr uint16_t kSearchFolder = 0x0F;  // which of the searched folders
constexpr uint16_t kSearchListing = 0x11;  // the serial of the search's listing (32 bits)
constexpr uint16_t kSearchStateSize = 0x15;
constexpr uint16_t kFoundAttributes = 0x15;
constexpr uint16_t kFoundTime = 0x16;
constexpr uint16_t kFoundDate = 0x18;
constexpr uint16_t kFoundSize = 0x1A;
constexpr uint16_t kFoundName = 0x1E;
constexpr uint16_t kFoundNameSize = 13;
constexpr size_t kLastEntry = 0xFFFF;  // the DTA numbers entries in 16 bits

// The sum wraps at 64 KB, so a DTA near the end of its segment goes on at offset 0 of the same
// segment.
uint16_t at(FarPtr dta, uint16_t offset) { return static_cast<uint16_t>(dta.off + offset); }

}  // namespace

uint16_t DirectorySearch::folderNumber(const Folder& folder) {
  // Numbers stay valid because folders are only appended: a DTA may hold one for as long as the
  // program likes.
  auto it = std::find(folders_.begin(), folders_.end(), folder);
  if (it != folders_.end()) return static_cast<uint16_t>(it - folders_.begin());
  folders_.push_back(folder);
  return static_cast<uint16_t>(folders_.size() - 1);
}

void DirectorySearch::putFound(FarPtr dta, const DirectoryEntry& entry) {
  memory_.write8(dta.seg, at(dta, kFoundAttributes), entry.attributes);
  memory_.write16(dta.seg, at(dta, kFoundTime), entry.time);
  memory_.write16(dta.seg, at(dta, kFoundDate), entry.date);
  memory_.write32(dta.seg, at(dta, kFoundSize), entry.size);
  std::string name = entry.displayName();
  // Thirteen bytes hold 8 + 1 + 3 characters and a zero; filling the rest with zeros removes the
  // end of a longer name found before.
  for (uint16_t i = 0; i < kFoundNameSize; ++i) {
    uint8_t c = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
    memory_.write8(dta.seg, at(dta, static_cast<uint16_t>(kFoundName + i)), c);
  }
}

std::optional<char> DirectorySearch::driveOf(FarPtr dta) const {
  uint8_t drive = memory_.read8(dta.seg, at(dta, kSearchDrive));
  if (drive < 1 || drive > kDriveLetters) return std::nullopt;
  return static_cast<char>('A' + drive - 1);
}

const std::vector<DirectoryEntry>& DirectorySearch::listingOf(FarPtr dta, uint16_t number, const DriveRoot& root) {
  uint32_t serial = memory_.read32(dta.seg, at(dta, kSearchListing));
  // The stored position counts entries of one listing, so the search stays with that listing while
  // it is kept. Otherwise the folder is read again and the new serial goes into the DTA for the
  // next call.
  if (const std::vector<DirectoryEntry>* kept = snapshots_.find(serial, number)) return *kept;
  serial = snapshots_.keep(number, listFolder(root, folders_[number].path));
  memory_.write32(dta.seg, at(dta, kSearchListing), serial);
  return *snapshots_.find(serial, number);
}

Outcome DirectorySearch::resume(FarPtr dta) {
  uint16_t number = memory_.read16(dta.seg, at(dta, kSearchFolder));
  uint8_t wanted = memory_.read8(dta.seg, at(dta, kSearchAttributes));
  // The number comes from the program's memory, so it is checked before it is used as an index. A
  // search for the volume label alone finds nothing.
  if (number >= folders_.size() || wanted == kVolumeAttribute) return Outcome::error(kNoMoreFiles);
  const Folder& folder = folders_[number];
  const Drive* drive = drives_.find(folder.drive);
  if (!drive) return Outcome::error(kNoMoreFiles);
  EntryName pattern;
  for (uint16_t i = 0; i < pattern.size(); ++i) {
    pattern[i] = static_cast<char>(memory_.read8(dta.seg, at(dta, static_cast<uint16_t>(kSearchTemplate + i))));
  }
  const std::vector<DirectoryEntry>& entries = listingOf(dta, number, drive->root);
  // The last index used is FFFEh, so that i + 1 still fits the 16-bit field.
  size_t end = std::min(entries.size(), kLastEntry);
  for (size_t i = memory_.read16(dta.seg, at(dta, kSearchNextEntry)); i < end; ++i) {
    const DirectoryEntry& e = entries[i];
    // Folders are the only entries held back by the wanted attributes; the others pass whatever
    // their bits.
    if ((e.attributes & kDirectoryAttribute) && !(wanted & kDirectoryAttribute)) continue;
    if (!matches(pattern, e.name)) continue;
    memory_.write16(dta.seg, at(dta, kSearchNextEntry), static_cast<uint16_t>(i + 1));
    putFound(dta, e);
    return Outcome::done();
  }
  return Outcome::error(kNoMoreFiles);
}

Outcome DirectorySearch::start(const DosName& name, uint8_t wanted, FarPtr dta) {
  if (name.device) return Outcome::error(kNoMoreFiles);
  DosName folderName = name;
  // The last component is the template, not a name to look up; with "." in its place locate gives
  // the folder itself.
  folderName.components.back() = std::string(1, '.');
  HostName folder = drives_.locate(folderName);
  if (folder.error) return Outcome::error(folder.error);
  // Comes after the checks, so a refused search leaves the DTA as it was. The zeros also set the
  // next entry to 0 and remove the listing serial of an earlier search.
  memory_.fill(dta.seg, dta.off, kSearchStateSize, 0);
  memory_.write8(dta.seg, at(dta, kSearchDrive), static_cast<uint8_t>(name.drive - 'A' + 1));
  EntryName pattern = searchTemplate(name.components.back());
  for (uint16_t i = 0; i < pattern.size(); ++i) {
    memory_.write8(dta.seg, at(dta, static_cast<uint16_t>(kSearchTemplate + i)), static_cast<uint8_t>(pattern[i]));
  }
  memory_.write8(dta.seg, at(dta, kSearchAttributes), wanted);
  memory_.write16(dta.seg, at(dta, kSearchFolder), folderNumber({name.drive, folder.path}));
  return resume(dta);
}

}  // namespace pc
