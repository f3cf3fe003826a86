#pragma once
// A DOS program file's bytes as DOS loads them: a .COM file is its image as
// it stands; an MZ .EXE has a header giving the load module, the segment
// fixups, the extra memory it needs and may use, and where its stack and
// code start.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pc/core/memory.hpp"

namespace pc {

struct Executable {
  bool mz = false;
  std::vector<uint8_t> image;      // the .COM file, or the EXE's load module
  std::vector<FarPtr> fixups;      // words to add the load segment to (segment relative to it)
  uint16_t minExtra = 0;           // paragraphs needed beyond the load module
  uint16_t maxExtra = 0;           // paragraphs wanted beyond it
  FarPtr stack;                    // SS:SP, SS relative to the load segment
  FarPtr entry;                    // CS:IP, CS relative to the load segment

  uint16_t imageParagraphs() const { return static_cast<uint16_t>((image.size() + 15) / 16); }
};

// The largest .COM file DOS runs: its 64 KiB segment less the PSP and a stack word.
constexpr size_t kMaxComSize = 0x10000 - 0x100 - 2;

// Whether the bytes begin with an EXE signature ("MZ", or "ZM" as old linkers wrote it).
bool HasExeSignature(std::span<const uint8_t> file);

// The file as DOS would load it; nothing when the EXE header is broken (a
// fixup outside the load module among it) or a .COM file is too big (DOS
// error 0Bh, invalid format).
std::optional<Executable> ReadExecutable(std::span<const uint8_t> file);

}  // namespace pc
