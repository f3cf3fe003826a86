// The identity block of one program, compiled once for each program kind
// (TX_PROGRAM_KIND names a ProgramKind). The block is a single volatile
// object with external linkage: the compiler can neither fold its bytes into
// the code nor copy them, so the program file holds them exactly once and the
// program reads its name field as binding left it. It is retained: a link
// that leaves out what the code never reaches keeps it all the same, for the
// tools that look for it in the file.
#include "programs/kinds/kinds.hpp"

namespace kinds {

extern const volatile helpfile::IdentityBlock kThisProgramIdentity;
[[gnu::retain]] const volatile helpfile::IdentityBlock kThisProgramIdentity =
    IdentityBlockOf(ProgramKind::TX_PROGRAM_KIND);

namespace {

std::string ReadBlock(size_t at, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += static_cast<char>(kThisProgramIdentity.bytes[at + i]);
  return text;
}

}  // namespace

std::string ThisProgramKindField() { return ReadBlock(helpfile::kKindOffset, helpfile::kProgramKindSize); }

std::string ThisProgramNameField() { return ReadBlock(helpfile::kNameFieldOffset, helpfile::kNameFieldSize); }

}  // namespace kinds
