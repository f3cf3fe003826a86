#pragma once
// Reads the help data of a help file or of a bound viewer program held in
// memory, checking every position and length against the file's size, into
// the form the help data writer takes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "helpfile/help_data_writer.hpp"
#include "helpfile/records.hpp"

namespace helpfile {

// True when a FileHeader with its magic number lies at this position.
bool HasHeaderAt(std::span<const uint8_t> file, uint32_t headerPos);

// The trailer of a bound program: its signature ends the file and its
// header position leads to a FileHeader. No value otherwise.
std::optional<BindTrailer> BoundTrailerOf(std::span<const uint8_t> file);

// Where the help data begins: 0 in a help file, the trailer's header
// position in a bound program; no value when the file holds no help data.
std::optional<uint32_t> LocateHelpData(std::span<const uint8_t> file);

// The screens, names and links of the help data whose header lies at
// headerPos (every position counted from the start of the file). Returns ""
// on success, else what makes the data unreadable.
std::string ReadHelpSource(std::span<const uint8_t> file, uint32_t headerPos, helpfile::HelpSource& help);

}  // namespace helpfile
