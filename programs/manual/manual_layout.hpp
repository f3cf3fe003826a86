#pragma once
// The manual that TXDOCS carries behind its program image: page records, a
// page index of PageEntry records and a 57-byte ManualTrailer at the very
// end. Positions are 32-bit byte positions in the program file counted from
// 1; integers are little-endian.
#include <cstdint>
#include <span>
#include <string>

namespace manual {

constexpr int kTrailerSize = 57;
constexpr int kPageEntrySize = 8;
constexpr int kMaxPages = 300;        // the size of the viewer's index table
constexpr int kMaxPageLines = 63;     // the 64th line of each slot is the separator
constexpr int kDocumentNameSize = 12;
constexpr int kTitleSize = 35;

struct ManualTrailer {
  std::string documentName;  // 12 characters, blank-padded; not used by the viewer
  std::string title;         // 35 characters, blank-padded and centred
  uint32_t indexPosition = 0;
  uint16_t pageCount = 0;
  uint32_t reserved = 0;
};

// Where one page's record lies. The record holds one length byte per line,
// then the stored lines back to back; a line of length 0 takes no bytes.
struct PageEntry {
  uint32_t position = 0;
  uint16_t length = 0;
  uint16_t lineCount = 0;
};

// From the 57 bytes of a trailer.
ManualTrailer ReadTrailer(std::span<const uint8_t> bytes);
// From the 8 bytes of an index entry.
PageEntry ReadPageEntry(std::span<const uint8_t> bytes);

void WriteTrailer(const ManualTrailer& trailer, std::span<uint8_t> into);
void WritePageEntry(const PageEntry& entry, std::span<uint8_t> into);

}  // namespace manual
