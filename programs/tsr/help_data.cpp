/*
 * Opens a program file and works backwards from its end: the trailer in the last bytes gives the
 * position of the help header. Each early return leaves bound and good showing how far it came,
 * with the handle still open.
 */
#include "programs/tsr/help_data.hpp"

#include <array>

namespace tsr {

namespace {

// Reads bytes at a position; false unless all of them came.
bool ReadAt(helpfile::DosFiles& files, int16_t handle, uint32_t position, std::span<uint8_t> into) {
  int16_t error = 0;
  files.seek(handle, position, error);
  if (error != 0) return false;
  // A short read fails even when DOS reports no error.
  return files.read(handle, into, error) == into.size() && error == 0;
}

}  // namespace

BoundHelp OpenBoundHelp(helpfile::DosFiles& files, std::string_view path) {
  BoundHelp help;
  help.handle = files.open(path, help.error);
  if (help.handle == -1) return help;

  int16_t error = 0;
  uint32_t length = files.length(help.handle, error);
  std::array<uint8_t, helpfile::BindTrailer::kSize> trailer{};
  // A file shorter than the trailer has to stop here, or the unsigned subtraction below would wrap
  // round to a huge position.
  if (error != 0 || length < trailer.size()) return help;
  if (!ReadAt(files, help.handle, length - static_cast<uint32_t>(trailer.size()), trailer)) return help;
  help.trailer = helpfile::BindTrailer::decode(trailer);
  if (!help.trailer.isTrailer()) return help;
  help.bound = true;

  std::array<uint8_t, helpfile::FileHeader::kSize> header{};
  if (!ReadAt(files, help.handle, help.trailer.headerPos, header)) return help;
  help.header = helpfile::FileHeader::decode(header);
  // Reached only with a valid trailer, so good implies bound.
  help.good = help.header.magic == helpfile::FileHeader::kMagic;
  return help;
}

std::string ActivationMessage(const helpfile::BindTrailer& trailer) {
  std::string name(trailer.hotKeyName.begin(), trailer.hotKeyName.end());
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return "Press " + name + " to activate";
}

}  // namespace tsr
