#include "helpfile/program_identity.hpp"

#include <algorithm>

#include "pc/dos/name_aliases.hpp"

namespace helpfile {

namespace {

bool IsMarkerAt(std::span<const uint8_t> file, size_t at) {
  for (size_t i = 0; i < kIdentityMarkerSize; ++i) {
    if (static_cast<uint8_t>(~file[at + i]) != identity_detail::kMarkerComplement[i]) return false;
  }
  return true;
}

std::string TextAt(std::span<const uint8_t> file, size_t at, size_t size) {
  return std::string(file.begin() + static_cast<std::ptrdiff_t>(at),
                     file.begin() + static_cast<std::ptrdiff_t>(at + size));
}

}  // namespace

int FindProgramIdentity(std::span<const uint8_t> file, ProgramIdentity& identity) {
  if (file.size() < kIdentityBlockSize) return kNoIdentity;
  int found = 0;
  for (size_t at = 0; at + kIdentityBlockSize <= file.size(); ++at) {
    if (!IsMarkerAt(file, at)) continue;
    // The scan goes on after the first hit, since only a full pass shows that the marker is
    // unique; on a repeat the two text fields stay as they were.
    if (++found > 1) return kIdentityRepeated;
    identity.position = at;
  }
  if (found == 0) return kNoIdentity;
  identity.kindField = TextAt(file, identity.position + kKindOffset, kProgramKindSize);
  identity.nameField = TextAt(file, identity.position + kNameFieldOffset, kNameFieldSize);
  return kIdentityFound;
}

void WriteNameField(std::span<uint8_t> file, const ProgramIdentity& identity, std::string_view nameField) {
  std::string field(nameField.substr(0, kNameFieldSize));
  field.resize(kNameFieldSize, ' ');
  std::copy(field.begin(), field.end(), file.begin() + static_cast<std::ptrdiff_t>(identity.position + kNameFieldOffset));
}

std::optional<std::string> NameFieldFor(std::string_view fileName) {
  if (fileName.empty()) return std::nullopt;
  std::string name = pc::seenNames({std::string(fileName)}).front().dosName;
  name.resize(kNameFieldSize, ' ');
  return name;
}

}  // namespace helpfile
