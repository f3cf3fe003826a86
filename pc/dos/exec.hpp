#pragma once
// Function 4Bh, EXEC: AL 00h loads and runs a program file as the current
// program's child, AL 03h loads an overlay at a segment the caller owns.
// What a file's bytes are is the program loader's business (the x86
// processor gives one for real DOS programs), after the native program
// finder (the prompt gives one for the files of this system's programs)
// has passed them over; without either EXEC is a function this DOS does
// not have (error 1), and without the loader a file that is none of this
// system's programs is one this DOS cannot run (error 1 too). While the
// child runs, the EXEC that started it does not count as a DOS call in
// progress.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "pc/core/regs.hpp"
#include "pc/dos/program.hpp"

namespace pc {

struct Kernel;

struct ProgramLoader {
  // The program in a file, run under the DOS path; null when it is none.
  std::function<std::shared_ptr<Program>(const std::string& dosPath, std::span<const uint8_t> file)> program;
  // Places a file's image at the segment, EXE fixups plus the relocation
  // factor; false when the file is no program.
  std::function<bool(std::span<const uint8_t> file, uint16_t segment, uint16_t relocation)> overlay;
};

// What the native program finder makes of a file: not one of this system's
// programs (identified false: the loader may try it), or one, with the
// program that runs it (null: none runs here, an invalid format).
struct NativeProgram {
  bool identified = false;
  std::shared_ptr<Program> program;
};
using NativeProgramFinder = std::function<NativeProgram(std::span<const uint8_t> file)>;

void execute(Kernel& k, Regs& r);  // 4Bh

}  // namespace pc
