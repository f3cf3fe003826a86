#pragma once
// The help compiler's command line.
#include <ostream>
#include <string>
#include <vector>

namespace txhc {

// Runs txhc with its arguments (without the program name); messages go to
// `out` and `err`. Returns the exit status: 0 done, 1 failed, 2 bad usage.
int RunTxhc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace txhc
