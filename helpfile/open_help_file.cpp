#include "helpfile/open_help_file.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "helpfile/little_endian.hpp"

namespace helpfile {

namespace {

// Reads bytes at a position; `into` changes only when all of them came.
bool ReadWhole(DosFiles& files, int16_t handle, uint32_t position, std::span<uint8_t> into) {
  int16_t error = 0;
  files.seek(handle, position, error);
  if (error != 0) return false;
  std::vector<uint8_t> bytes(into.size());
  if (files.read(handle, bytes, error) != into.size()) return false;
  std::copy(bytes.begin(), bytes.end(), into.begin());
  return true;
}

// Where the help data begins, and whether a bind trailer says so.
uint32_t DataStart(DosFiles& files, int16_t handle, int16_t& fileType) {
  int16_t error = 0;
  uint32_t length = files.length(handle, error);
  std::array<uint8_t, BindTrailer::kSize> bytes{};
  ReadWhole(files, handle, length - static_cast<uint32_t>(BindTrailer::kSize), bytes);
  BindTrailer trailer = BindTrailer::decode(bytes);
  fileType = trailer.isTrailer() ? kBound : kStandAlone;
  return trailer.isTrailer() ? trailer.headerPos : 0;
}

}  // namespace

void TxOpenHelpFile(DosFiles& files, std::string_view filNam, int16_t& handle, int16_t& erFlag,
                    int16_t& screenOrFileType, std::span<uint8_t, FileHeader::kSize> header) {
  const int16_t screen = screenOrFileType;
  int16_t fileType = kStandAlone;
  erFlag = 0;
  handle = files.open(filNam, erFlag);
  if (handle != -1) {
    uint32_t start = DataStart(files, handle, fileType);
    // A file too short to hold a header is no help file.
    bool whole = ReadWhole(files, handle, start, header);
    if (!whole || Read16(header, 48) != FileHeader::kMagic) erFlag = kNotAHelpFile;
  }
  if (screen < 1) {
    erFlag = kInvalidScreen;
  } else if (erFlag == 0 && screen > static_cast<int16_t>(Read16(header, 50))) {
    erFlag = kInvalidScreen;
  }
  screenOrFileType = fileType;
}

}  // namespace helpfile
