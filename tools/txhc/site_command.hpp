#pragma once
// txhc --html DIR INPUT and txhc --text DIR INPUT, [--background NAME.BLD]:
// the screens of a help file, a bound viewer program or a help source as a
// web site or as text files.
#include <ostream>
#include <string>
#include <vector>

namespace txhc {

// args: what follows --html or --text. Returns the exit status.
int ExportScreens(bool html, const std::vector<std::string>& args, std::ostream& err);

}  // namespace txhc
