// txmanual: binds a manual written as plain text to the TXDOCS program.
#include <iostream>

#include "tools/output_file/output_file.hpp"
#include "tools/txmanual/txmanual_command.hpp"

int main(int argc, char** argv) {
  txoutput::FailWritesPastTheFileSizeLimit();
  return txmanual::RunTxmanual(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
