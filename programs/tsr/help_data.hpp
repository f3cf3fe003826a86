#pragma once
// The help data bound to the resident viewer's own program file: its trailer
// (with the hot key) and the help file header it points to.
#include <cstdint>
#include <string>
#include <string_view>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"

namespace tsr {

struct BoundHelp {
  int16_t handle = -1;  // the open program file, or -1
  int16_t error = 0;    // the file error of the open, 0 when it opened
  helpfile::BindTrailer trailer;
  helpfile::FileHeader header;
  bool bound = false;  // the file ends with a bind trailer
  bool good = false;   // the trailer's signature and the header's magic both hold
};

// Opens the file for reading and writing and reads the trailer from its last
// 52 bytes and the header at the trailer's headerPos. A file that opened
// stays open for the caller to close, whatever it holds.
BoundHelp OpenBoundHelp(helpfile::DosFiles& files, std::string_view path);

// "Press " + the trailer's hot key name + " to activate".
std::string ActivationMessage(const helpfile::BindTrailer& trailer);

}  // namespace tsr
