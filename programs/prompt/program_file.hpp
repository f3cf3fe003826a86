#pragma once
// Finding the program file a typed command names, through DOS: NAME,
// NAME.EXE, NAME.COM or NAME.BAT in the current folder, then in the folders
// of the search path (PATH), then on drive T: (the folder of the executables). Its kind and name field come from its identity block,
// found in the file's bytes read chunk by chunk; its first bytes tell
// whether it is an MZ .EXE.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "programs/prompt/dos_services.hpp"

namespace prompt {

struct ProgramFile {
  std::string dosPath;    // as found, upper case: "T:\\TXDOCS"
  std::string kindField;  // the 8 characters as they stand: "TXDOCS  "
  std::string nameField;  // the 12 characters as they stand
  bool exeSignature = false;  // begins as an MZ .EXE does, whatever its name

  // The kind field without the blank padding: "TXDOCS".
  std::string kindName() const { return kindField.substr(0, kindField.find_last_not_of(' ') + 1); }
};

constexpr int kProgramFound = 0;
constexpr int kNoProgramFile = 1;   // no file of that name
constexpr int kNotAProgram = 2;     // a file without one identity block

// A file found without one identity block gives kNotAProgram, its path and
// whether it has the EXE signature.
// searchPath: folders ending in '\\'.
int FindProgramFile(DosServices& dos, std::string_view word, const std::vector<std::string>& searchPath,
                    ProgramFile& program);

}  // namespace prompt
