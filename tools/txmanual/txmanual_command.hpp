#pragma once
// The manual binder's command line:
//
//   txmanual PROGRAM SOURCE OUTPUT
//
// OUTPUT becomes the TXDOCS program PROGRAM with the manual of SOURCE
// appended, executable like PROGRAM. It is written beside itself first and
// then renamed, so that a running copy of OUTPUT is never written into.
#include <ostream>
#include <string>
#include <vector>

namespace txmanual {

// Runs txmanual with its arguments (without the program name). Returns the
// exit status: 0 bound, 1 refused or failed (nothing written), 2 bad usage.
int RunTxmanual(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace txmanual
