/*
 * Finds a program's identity block by scanning its bytes for the marker, reads the kind and name
 * fields at fixed offsets behind it, and can overwrite the name field in place. WriteNameField
 * writes at the position FindProgramIdentity stored, so a search must have succeeded first.
 * NameFieldFor turns a file name into the padded form that field holds.
 */
#include "helpfile/program_identity.hpp"

#include <algorithm>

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

// The characters DOS allows in a file name besides letters and digits.
bool IsDosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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
  std::string name;
  for (char c : fileName) name += UpperCase(c);
  // Splits at the first dot; a second one lands in the extension and is refused there as a
  // character.
  size_t dot = name.find('.');
  std::string_view base = std::string_view(name).substr(0, dot);
  std::string_view extension = dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return std::nullopt;
  if (dot != std::string::npos && extension.empty()) return std::nullopt;
  if (!std::all_of(base.begin(), base.end(), IsDosNameCharacter)) return std::nullopt;
  if (!std::all_of(extension.begin(), extension.end(), IsDosNameCharacter)) return std::nullopt;
  // Base, dot and extension come to at most 8 + 1 + 3 = 12 characters here, so this only pads:
  // "demo.exe" becomes "DEMO.EXE" and four blanks.
  name.resize(kNameFieldSize, ' ');
  return name;
}

}  // namespace helpfile
