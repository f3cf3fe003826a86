// txbind: binds a help file into a copy of a viewer program.
#include <iostream>

#include "tools/output_file/output_file.hpp"
#include "tools/txbind/txbind_command.hpp"

int main(int argc, char** argv) {
  txoutput::FailWritesPastTheFileSizeLimit();
  return txbind::RunTxbind(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
