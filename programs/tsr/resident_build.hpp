#pragma once
// What tells TXTSR and TXTSRM apart: the name, the title and its field width,
// and the viewer core's options (TXTSRM reads the mouse, TXTSR waits for keys).
#include <string>
#include <string_view>

#include "viewer/options.hpp"

namespace tsr {

struct ResidentBuild {
  std::string_view programName;
  std::string_view title;
  size_t titleWidth;  // the title is kept blank-padded to this width
  viewer::CoreOptions core;
};

constexpr ResidentBuild kTxTsr{"TXTSR", "Tarvix! TSR Viewer", 46, viewer::kResidentOptions};
constexpr ResidentBuild kTxTsrM{"TXTSRM", "Tarvix! TSR (M)Viewer", 49, viewer::kResidentMouseOptions};

// The title blank-padded to its width.
std::string PaddedTitle(const ResidentBuild& build);

// The padded title with the upper-cased help path written over it from its
// 18th character on, the width kept: two copies are the same resident
// program only when started from the same file path.
std::string ResidentIdFor(const ResidentBuild& build, std::string_view helpPath);

// The program's own file: the path DOS gives (empty under DOS 2, then the
// name field, trailing blanks removed), led by the current drive when it
// names none.
std::string HelpPathFrom(std::string_view programPath, std::string_view nameField, char currentDrive);

}  // namespace tsr
