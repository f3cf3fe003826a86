// A Linux child's output of any bytes on its way to the terminal: its 8-bit
// controls put in ESC form, the output filter, libvterm's model of the
// child's terminal, and a resident program's pop-up left to and given back
// between slices. What must hold: nothing faults, and the terminal never
// gets a control string (DCS, SOS, PM, APC) of the child's.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "tests/host/foreground/bare_passage.hpp"

namespace {

bool OpensAString(const std::string& terminal) {
  for (size_t at = terminal.find('\033'); at != std::string::npos; at = terminal.find('\033', at + 1)) {
    char next = at + 1 < terminal.size() ? terminal[at + 1] : 0;
    if (next == 'P' || next == 'X' || next == '^' || next == '_') return true;
  }
  return false;
}

}  // namespace

// Input: the slice size, how many slices go between pop-ups (0: none), then
// the child's output.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  size_t slice = 1 + in.byte();
  int popUpEvery = in.byte() % 8;
  std::string output = txfuzz::AsText(in.rest());
  foreground::BarePassage passage;
  std::string terminal;
  int slices = 0;
  for (size_t at = 0; at < output.size(); at += slice) {
    std::string part = output.substr(at, slice);
    passage.feed(part.data(), part.size());
    passage.noteChangedRows(passage.model().takeChangedRows());
    terminal += passage.takeOutput();
    if (popUpEvery != 0 && ++slices % popUpEvery == 0) {
      passage.leaveToPainter(terminal);
      passage.giveBack(std::vector<bool>(25, true), terminal);
    }
  }
  txfuzz::Check(!OpensAString(terminal), "a control string reached the terminal");
  return 0;
}
