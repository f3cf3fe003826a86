// The identity block of one viewer program, compiled once for each program
// kind (TX_PROGRAM_KIND names a ProgramKind). The block is a single volatile
// object with external linkage: the compiler can neither fold its bytes into
// the code nor copy them, so the program file holds them exactly once and the
// program reads its name field as binding left it.
#include "helpfile/program_identity.hpp"

namespace helpfile {

extern const volatile IdentityBlock kThisProgramIdentity;
const volatile IdentityBlock kThisProgramIdentity = MakeIdentityBlock(ProgramKind::TX_PROGRAM_KIND);

namespace {

std::string ReadBlock(size_t at, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += static_cast<char>(kThisProgramIdentity.bytes[at + i]);
  return text;
}

}  // namespace

ProgramKind ThisProgramKind() { return KindOfField(ReadBlock(kKindOffset, kProgramKindSize)); }

std::string ThisProgramNameField() { return ReadBlock(kNameFieldOffset, kNameFieldSize); }

}  // namespace helpfile
