// A stand-in for a viewer program: it links one identity block and prints
// its kind and name field as it reads them while running, between bars.
#include <iostream>

#include "helpfile/program_identity.hpp"
#include "programs/kinds/kinds.hpp"

int main() {
  std::cout << "|" << kinds::KindField(kinds::ThisProgramKind()) << "|" << kinds::ThisProgramNameField()
            << "|\n";
  return 0;
}
