/*
 * Converts the manual's trailer and index entries between file bytes and structs. Readers and
 * writers use the same offsets, so the two directions have to be changed together. Nothing here
 * checks sizes or values: the caller provides at least 57 bytes for a trailer or 8 for an entry,
 * and judges the numbers itself.
 */
#include "programs/manual/manual_layout.hpp"


#include "helpfile/little_endian.hpp"

namespace manual {

namespace {

// The fields follow without gaps: 12 + 35 = 47, 47 + 4 = 51, 51 + 2 = 53, and 53 + 4 = 57, the
// trailer size.
constexpr size_t kTitleAt = 12;
constexpr size_t kIndexAt = 47;
constexpr size_t kCountAt = 51;
constexpr size_t kReservedAt = 53;

// Padding blanks stay in the result.
std::string Text(std::span<const uint8_t> bytes, size_t at, size_t size) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// The text blank-padded or cut to size.
void PutText(const std::string& text, std::span<uint8_t> into, size_t at, size_t size) {
  for (size_t i = 0; i < size; ++i) into[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

}  // namespace

ManualTrailer ReadTrailer(std::span<const uint8_t> bytes) {
  ManualTrailer t;
  t.documentName = Text(bytes, 0, kDocumentNameSize);
  t.title = Text(bytes, kTitleAt, kTitleSize);
  t.indexPosition = helpfile::Read32(bytes, kIndexAt);
  t.pageCount = helpfile::Read16(bytes, kCountAt);
  t.reserved = helpfile::Read32(bytes, kReservedAt);
  return t;
}

PageEntry ReadPageEntry(std::span<const uint8_t> bytes) {
  // The values are given in the member order of PageEntry.
  return {helpfile::Read32(bytes, 0), helpfile::Read16(bytes, 4), helpfile::Read16(bytes, 6)};
}

void WriteTrailer(const ManualTrailer& trailer, std::span<uint8_t> into) {
  PutText(trailer.documentName, into, 0, kDocumentNameSize);
  PutText(trailer.title, into, kTitleAt, kTitleSize);
  helpfile::Write32(into, kIndexAt, trailer.indexPosition);
  helpfile::Write16(into, kCountAt, trailer.pageCount);
  helpfile::Write32(into, kReservedAt, trailer.reserved);
}

void WritePageEntry(const PageEntry& entry, std::span<uint8_t> into) {
  helpfile::Write32(into, 0, entry.position);
  helpfile::Write16(into, 4, entry.length);
  helpfile::Write16(into, 6, entry.lineCount);
}

}  // namespace manual
