/*
 * Builds the directory entries a DOS search goes through from a host folder, and matches templates
 * against them. listFolder gathers the host names with their status, has seenNames give each its
 * DOS name, and lets describe turn the status into attributes, stamp and size. Names and templates
 * share one form, 11 upper-case characters padded with blanks, so matches can compare them
 * position by position.
 */
#include "pc/dos/directory_listing.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "pc/dos/drive_root.hpp"
#include "pc/dos/file_attributes.hpp"
#include "pc/dos/file_host.hpp"
#include "pc/dos/file_stamp.hpp"
#include "pc/dos/name_aliases.hpp"
#include "pc/dos/short_names.hpp"

namespace pc {

namespace {

namespace fs = std::filesystem;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Copies part into the entry name at `at`, blank-padded to `length`.
void putPart(EntryName& name, size_t at, std::string_view part, size_t length) {
  for (size_t i = 0; i < length; ++i) name[at + i] = i < part.size() ? upper(part[i]) : ' ';
}

// The entry name of an 8.3 name.
EntryName entryNameOf(const std::string& dosName) {
  // The name must split as 8.3, since the result is used without a check.
  std::optional<ShortName> parts = splitShortName(dosName);
  EntryName name;
  putPart(name, 0, parts->name, kNameLength);
  putPart(name, kNameLength, parts->extension, kExtensionLength);
  return name;
}

std::optional<DirectoryEntry> describe(const struct stat& st, const EntryName& name) {
  DirectoryEntry entry;
  entry.name = name;
  bool folder = S_ISDIR(st.st_mode);
  // Devices, sockets and pipes have no entry.
  if (!folder && !S_ISREG(st.st_mode)) return std::nullopt;
  entry.attributes |= folder ? kDirectoryAttribute : kArchiveAttribute;
  if (grantsNoWriting(static_cast<fs::perms>(st.st_mode & 07777))) entry.attributes |= kReadOnlyAttribute;
  // The entry's size field has 32 bits, so a larger file shows as FFFFFFFFh bytes.
  entry.size = folder ? 0 : static_cast<uint32_t>(std::min<uint64_t>(st.st_size, UINT32_MAX));
  FileStamp stamp = stampOf(st.st_mtime);
  entry.time = stamp.time;
  entry.date = stamp.date;
  return entry;
}

// What an entry of the folder is: a link is what it leads to, when that is
// inside the drive.
std::optional<struct stat> statusOf(const DriveRoot& root, const std::string& folder, int folderFd,
                                    const char* name) {
  struct stat st {};
  // The link itself is looked at first, so that only root.status decides where it may lead;
  // following it here would bypass the drive's bounds.
  if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  if (S_ISLNK(st.st_mode) && root.status(joinPath(folder, name), st) != 0) return std::nullopt;
  return st;
}

EntryName dotName(std::string_view dots) {
  EntryName name;
  putPart(name, 0, dots, kNameLength);
  putPart(name, kNameLength, "", kExtensionLength);
  return name;
}

}  // namespace

std::string DirectoryEntry::displayName() const {
  std::string text(name.begin(), name.begin() + kNameLength);
  // For a part that is all blanks the search gives npos, and npos + 1 is 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  std::string extension(name.begin() + kNameLength, name.end());
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension.empty() ? text : text + "." + extension;
}

EntryName searchTemplate(const std::string& component) {
  size_t dot = component.find('.');
  std::string_view parts[2] = {std::string_view(component).substr(0, dot),
                               dot == std::string::npos ? "" : std::string_view(component).substr(dot + 1)};
  const size_t lengths[2] = {kNameLength, kExtensionLength};
  EntryName pattern;
  size_t at = 0;
  for (int p = 0; p < 2; ++p) {
    bool filling = false;
    for (size_t i = 0; i < lengths[p]; ++i) {
      char c = i < parts[p].size() ? parts[p][i] : ' ';
      // Once a '*' is met the rest of its part is '?', whatever follows it; the extension starts
      // afresh.
      if (c == '*') filling = true;
      pattern[at + i] = filling ? '?' : upper(c);
    }
    at += lengths[p];
  }
  return pattern;
}

bool matches(const EntryName& pattern, const EntryName& name) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

std::vector<DirectoryEntry> listFolder(const DriveRoot& root, const std::string& folder) {
  std::vector<std::string> hostNames;
  std::map<std::string, struct stat> status;  // of the names that are there, links inside the drive followed
  root.forEachName(folder, [&](int folderFd, const char* name) {
    // A name without a usable status is still passed to seenNames, and is dropped only when the
    // entries are built.
    hostNames.emplace_back(name);
    if (std::optional<struct stat> st = statusOf(root, folder, folderFd, name)) status[name] = *st;
  });
  std::map<std::string, DirectoryEntry> byName;  // by DOS name, so that the order is a name's
  for (const SeenName& seen : seenNames(std::move(hostNames))) {
    auto st = status.find(seen.hostName);
    std::optional<DirectoryEntry> entry =
        st == status.end() ? std::nullopt : describe(st->second, entryNameOf(seen.dosName));
    if (entry) byName[seen.dosName] = *entry;
  }
  std::vector<DirectoryEntry> entries;
  struct stat self {};
  if (!folder.empty() && root.status(folder, self) == 0) {
    if (std::optional<DirectoryEntry> dot = describe(self, dotName("."))) {
      entries.push_back(*dot);
      // ".." is a copy of ".", so it carries this folder's own stamp and attributes.
      dot->name = dotName("..");
      entries.push_back(*dot);
    }
  }
  for (const auto& [shown, entry] : byName) entries.push_back(entry);
  return entries;
}

}  // namespace pc
