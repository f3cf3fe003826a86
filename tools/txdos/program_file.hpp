#pragma once
// Finding the program file a typed command names, through DOS: NAME, NAME.EXE
// or NAME.COM in the current drive's root, then on drive T: (the folder of
// the executables). Its kind and name field come from its identity block,
// found in the file's bytes read chunk by chunk.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/txdos/dos_services.hpp"

namespace tx {

struct ProgramFile {
  std::string dosPath;    // as found, upper case: "T:\\TXDOCS"
  std::string kind;       // without the blank padding: "TXDOCS"
  std::string nameField;  // the 12 characters as they stand
};

constexpr int kProgramFound = 0;
constexpr int kNoProgramFile = 1;   // no file of that name
constexpr int kNotAProgram = 2;     // a file without one identity block

int FindProgramFile(DosServices& dos, std::string_view word, ProgramFile& program);

}  // namespace tx
