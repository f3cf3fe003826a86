#pragma once
// TXOPNF: opens a help file or a bound viewer program and tests its header
// and the screen the caller wants to show.
#include <cstdint>
#include <span>
#include <string_view>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"

namespace helpfile {

// Error codes besides the file error numbers.
constexpr int16_t kNotAHelpFile = -1;
constexpr int16_t kInvalidScreen = -2;

// filNam: the file to open. handle: the open file, or -1 when the open
// failed; whenever it is not -1 the file stays open for the caller to close.
// erFlag: 0, kNotAHelpFile, kInvalidScreen or a file error number.
// screenOrFileType: on entry the screen wanted, on return the FileType.
// header: receives the FileHeader's bytes (left alone when the open failed
// or the header could not be read whole).
void TxOpenHelpFile(DosFiles& files, std::string_view filNam, int16_t& handle, int16_t& erFlag,
                    int16_t& screenOrFileType, std::span<uint8_t, FileHeader::kSize> header);

}  // namespace helpfile
