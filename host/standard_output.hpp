#pragma once
// A program's DOS standard output as Linux shows it.
#include <string>

namespace host {

// CR LF becomes LF; every other byte stays as it is.
std::string linuxLineEnds(const std::string& dosText);

}  // namespace host
