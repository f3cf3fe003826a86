// txhc: the help compiler.
#include <iostream>

#include "tools/output_file/output_file.hpp"
#include "tools/txhc/txhc_command.hpp"

// Sets up file-size-limit handling before any output, then passes on the arguments without the
// program name.
int main(int argc, char** argv) {
  txoutput::FailWritesPastTheFileSizeLimit();
  return txhc::RunTxhc(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
