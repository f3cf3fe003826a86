// txhc: the help compiler.
#include <iostream>

#include "tools/txhc/txhc_command.hpp"

int main(int argc, char** argv) {
  return txhc::RunTxhc(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
