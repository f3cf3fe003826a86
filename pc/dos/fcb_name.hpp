#pragma once
// A file name parsed into the drive and 11 name characters of an FCB, by
// the rules of function 29h, which the command interpreter also follows to
// fill a program's two FCBs from its first two arguments.
#include <cstdint>

#include "pc/core/memory.hpp"

namespace pc {

class FileSystem;

// Flags bit 0: skip a leading separator; bits 1-3: keep the FCB's drive,
// name or extension when the text gives none. Returns 0, 1 (wildcards) or
// FFh (a drive that is not there); `text` ends past what was parsed.
uint8_t parseFcbName(Memory& m, const FileSystem& files, FarPtr& text, FarPtr fcb, uint8_t flags);

}  // namespace pc
