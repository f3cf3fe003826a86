#pragma once
// Finding a screen by its name: bisection over the help file's name index,
// which holds the screens in the order of their names.
#include <cstdint>
#include <string_view>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"

namespace helpfile {

// The screen (from 1) whose name is exactly `name`, compared as the name
// index is ordered (CompareScreenNames); 0 when no name matches. Reads at
// most about log2(screenCount) names through the open file; a failed read
// leaves a name that simply does not match.
int16_t FindScreenNamed(DosFiles& files, int16_t handle, const FileHeader& header, std::string_view name);

}  // namespace helpfile
