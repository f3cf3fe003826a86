#pragma once
// Reading a help file's records from an open file, each a seek to an
// absolute position and a read of a known size, and composing the text lines
// of a screen. Each reading records the error number of its file operations
// (the first that failed, else 0); a failed or short read leaves the record
// with what was read. Records that lie one after another, or close together,
// come in one read: the bytes are those that reading each would give.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"

namespace helpfile {

ScreenEntry ReadScreenEntry(DosFiles& files, int16_t handle, const FileHeader& header, int screen,
                            int16_t& error);
// Head, slots, line lengths and the stored lines, in that order; the lines
// come in one read.
ScreenRecord ReadScreenRecord(DosFiles& files, int16_t handle, const ScreenEntry& entry, int16_t& error);
std::string ReadScreenName(DosFiles& files, int16_t handle, const ScreenEntry& entry, int16_t& error);
LinkEntry ReadLinkEntry(DosFiles& files, int16_t handle, const FileHeader& header, int link, int16_t& error);
std::string ReadLinkText(DosFiles& files, int16_t handle, const LinkEntry& entry, int16_t& error);
// The entries of the given links as ReadLinkEntry gives each, link 0 (an
// empty slot) as an empty entry, read from the file only where needed.
std::vector<LinkEntry> ReadLinkEntries(DosFiles& files, int16_t handle, const FileHeader& header,
                                       std::span<const uint16_t> links, int16_t& error);
// The texts of the entries as ReadLinkText gives each.
std::vector<std::string> ReadLinkTexts(DosFiles& files, int16_t handle, std::span<const LinkEntry> entries,
                                       int16_t& error);
// The screen that name index entry k (from 1) leads to.
uint16_t ReadNameIndexScreen(DosFiles& files, int16_t handle, const FileHeader& header, int entry,
                             int16_t& error);

// A text line as the window holds it: `width` blanks with the expansion of
// the stored bytes from column 1, cut at `width`.
std::string ComposeLine(std::string_view stored, int width);
// The same into a string that may keep its room from line to line.
void ComposeLine(std::string_view stored, int width, std::string& into);
// Lays a link text over its line from the slot's column on; characters past
// the line's end are dropped.
void PlaceLinkText(std::vector<std::string>& lines, const LinkSlot& slot, std::string_view text);
// The same on the one line the slot is on.
void PlaceLinkText(std::string& line, const LinkSlot& slot, std::string_view text);

}  // namespace helpfile
