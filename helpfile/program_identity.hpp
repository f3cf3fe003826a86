#pragma once
// The identity block of a program of the system: a marker that occurs
// nowhere else in the program file, the program's kind field and its
// 12-character name field ("12345678.EXE" as delivered, the bound copy's file
// name after binding). Each program links exactly one block (programs/kinds
// makes one per kind); the binder finds it in the program file's bytes to
// tell which program a file is and to write a bound copy's name into it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace helpfile {

constexpr size_t kIdentityMarkerSize = 16;
constexpr size_t kProgramKindSize = 8;
constexpr size_t kNameFieldSize = 12;
constexpr size_t kKindOffset = kIdentityMarkerSize;
constexpr size_t kNameFieldOffset = kKindOffset + kProgramKindSize;
constexpr size_t kIdentityBlockSize = kNameFieldOffset + kNameFieldSize;

constexpr std::string_view kDeliveredNameField = "12345678.EXE";

// The block's bytes for a kind field (8 characters), the name field as
// delivered. Only the block definition calls it, at compile time, so that no
// program holds the marker outside its block.
struct IdentityBlock {
  uint8_t bytes[kIdentityBlockSize];
};
consteval IdentityBlock MakeIdentityBlock(std::string_view kindField);

// The block found in a program file.
struct ProgramIdentity {
  size_t position = 0;  // of the block's first byte in the file
  std::string kindField;  // the 8 characters as they stand
  std::string nameField;  // the 12 characters as they stand
};

// Results of FindProgramIdentity.
constexpr int kIdentityFound = 0;
constexpr int kNoIdentity = 1;        // no block: not a viewer program
constexpr int kIdentityRepeated = 2;  // the marker occurs more than once

int FindProgramIdentity(std::span<const uint8_t> file, ProgramIdentity& identity);

// Writes a 12-character name field into the block found in the file.
void WriteNameField(std::span<uint8_t> file, const ProgramIdentity& identity, std::string_view nameField);

// The name field of a file name ("demohlp" gives "DEMOHLP     "): upper-cased
// and blank-padded; a name that is no DOS name gives the alias it has in a
// folder of its own ("a-long-name.exe" gives "A-LONG~1.EXE"); no value for "".
std::optional<std::string> NameFieldFor(std::string_view fileName);

// ---- The block's layout, known at compile time ----

namespace identity_detail {
// The marker, each byte complemented: the plain marker exists only in blocks.
consteval std::array<uint8_t, kIdentityMarkerSize> Complemented(std::string_view text) {
  std::array<uint8_t, kIdentityMarkerSize> out{};
  for (size_t i = 0; i < kIdentityMarkerSize; ++i) out[i] = static_cast<uint8_t>(~static_cast<uint8_t>(text[i]));
  return out;
}
inline constexpr std::array<uint8_t, kIdentityMarkerSize> kMarkerComplement = Complemented("Tarvix~Program~#");

}  // namespace identity_detail

consteval IdentityBlock MakeIdentityBlock(std::string_view kindField) {
  IdentityBlock block{};
  for (size_t i = 0; i < kIdentityMarkerSize; ++i) {
    block.bytes[i] = static_cast<uint8_t>(~identity_detail::kMarkerComplement[i]);
  }
  for (size_t i = 0; i < kProgramKindSize; ++i) block.bytes[kKindOffset + i] = static_cast<uint8_t>(kindField[i]);
  for (size_t i = 0; i < kNameFieldSize; ++i) {
    block.bytes[kNameFieldOffset + i] = static_cast<uint8_t>(kDeliveredNameField[i]);
  }
  return block;
}

}  // namespace helpfile
