#pragma once
// The binder's command line.
#include <ostream>
#include <string>
#include <vector>

namespace txbind {

// Runs txbind with its arguments (without the program name). Returns the
// exit status: 0 bound, 1 refused or failed (nothing written), 2 bad usage.
int RunTxbind(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace txbind
