#pragma once
// Opening the file TXVIEW is given: the checks of the viewer routine's own
// open (help file, at least one screen), the screen asked for, and the
// catalogue of the file, which reads it as it is asked. Every failure is one
// line in words.
#include <cstdint>
#include <string>
#include <string_view>

#include "helpfile/dos_files.hpp"
#include "programs/view/help_catalog.hpp"

namespace view {

struct OpenedHelp {
  std::string problem{};  // empty when the file opened as a help file
  helpfile::FileHeader header{};
  HelpCatalog catalog{};
  int16_t handle = -1;    // open while the catalogue is used; the caller closes it
  int screen = 1;         // the screen asked for, once found
  std::string screenProblem{};  // empty when the screen was found
};

// file: the DOS file name; screen: a number, a name, or empty for screen 1.
OpenedHelp OpenHelp(helpfile::DosFiles& files, std::string_view file, std::string_view screen);
// Closes the file OpenHelp opened, if it did.
void CloseHelp(helpfile::DosFiles& files, OpenedHelp& opened);

// The words of a read error of the catalogue's, or "" when there was none.
std::string ReadProblem(const HelpCatalog& catalog);

// The words for a file error number of the viewers' file operations.
std::string FileErrorWords(int16_t number);

}  // namespace view
