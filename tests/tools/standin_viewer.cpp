// A stand-in for a viewer program: it links one identity block and prints
// its kind and name field as it reads them while running, between bars.
#include <iostream>

#include "helpfile/program_identity.hpp"

int main() {
  std::cout << "|" << helpfile::KindField(helpfile::ThisProgramKind()) << "|" << helpfile::ThisProgramNameField()
            << "|\n";
  return 0;
}
