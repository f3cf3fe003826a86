// The resident viewer over any program file: its start-up check of the bound
// help data, then, when it went resident, pop-ups over a foreground screen
// of random text (the context lookup over that text and the file's name
// index) under a random script with the hot key in it, then its removal.
// After a foreground that ended, /U must give back every interrupt vector
// and leave no file open.
// Input: options (1 byte), cursor row and column (2), the 80 characters of
// the cursor's row (80), script length n (1), n script bytes, the file.
#include <array>
#include <cstring>

#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "fuzz/support/scripted_keys.hpp"
#include "pc/dos/dos.hpp"
#include "programs/tsr/resident_viewer.hpp"

namespace {

const std::string kProgramPath = "C:\\DEMOHLP.EXE";
const std::string kHotKey = "C-S-F1";  // 063Bh, the hot key of the seeds' trailers

// Shows the row of text with the cursor in it and waits for keys until Enter.
int Foreground(const std::array<uint8_t, 80>& row, int cursorRow, int cursorColumn, pc::Machine& m,
               const pc::ProcessInfo&) {
  for (int column = 0; column < 80; ++column)
    m.memory().write16(0xB800, static_cast<uint16_t>((cursorRow * 80 + column) * 2), 0x0700 | row[column]);
  pc::Regs r;
  r.ax = 0x0200;
  r.bx = 0;
  r.dx = static_cast<uint16_t>(cursorRow << 8 | cursorColumn);
  m.interrupt(0x10, r);
  for (;;) {
    pc::Regs key;
    key.ax = 0x0000;
    m.interrupt(0x16, key);
    if (key.al() == 0x0D) return 0;
  }
}

std::array<uint8_t, 1024> VectorTable(pc::Machine& m) {
  std::array<uint8_t, 1024> table{};
  m.memory().read(0, 0, table);
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  uint8_t options = in.byte();
  int cursorRow = in.byte() % 25;
  int cursorColumn = in.byte() % 80;
  std::array<uint8_t, 80> row{};
  std::span<const uint8_t> text = in.take(row.size());
  std::copy(text.begin(), text.end(), row.begin());
  txfuzz::FuzzBytes scriptBytes(in.take(in.byte()));
  std::string script = txfuzz::ScriptFromBytes(scriptBytes, 255, kHotKey);
  const tsr::ResidentBuild& build = options & 1 ? tsr::kTxTsrM : tsr::kTxTsr;
  std::string tail = options & 2 ? " /B" : "";

  pc::MachineConfig config;
  config.mouse = !(options & 4);
  txfuzz::FuzzPc pc(config);
  pc::Dos& dos = pc.machine().dos();
  pc.writeFile("DEMOHLP.EXE", in.rest());
  std::array<uint8_t, 1024> vectors = VectorTable(pc.machine());
  auto viewer = [&build] { return std::make_shared<tsr::ResidentViewer>(build, "DEMOHLP.EXE "); };
  pc.run(viewer(), kProgramPath, tail, "");
  txfuzz::Check(dos.openFiles() == 0, "no file open after the start-up");
  if (!dos.lastRunStayedResident()) {
    txfuzz::Check(VectorTable(pc.machine()) == vectors, "vectors untouched when not installed");
    return 0;
  }
  auto foreground = [&row, cursorRow, cursorColumn](pc::Machine& m, const pc::ProcessInfo& p) {
    return Foreground(row, cursorRow, cursorColumn, m, p);
  };
  bool ended = pc.run(std::make_shared<txfuzz::BodyProgram>("WORDS", foreground), "C:\\WORDS.EXE", "",
                      script + " Enter");
  txfuzz::Check(dos.criticalPrompts() == 0, "DOS never prompts");
  if (!ended) return 0;  // the script ran out inside a pop-up
  txfuzz::Check(dos.openFiles() == 0, "no file open between pop-ups");
  dos.takeStandardOutput();
  pc.run(viewer(), kProgramPath, "/U", "");
  std::string said = dos.takeStandardOutput();
  txfuzz::Check(said.find("uninstalled.") != std::string::npos, "the copy is removed");
  txfuzz::Check(VectorTable(pc.machine()) == vectors, "every vector given back");
  return 0;
}
