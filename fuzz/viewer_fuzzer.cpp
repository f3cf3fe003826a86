// A help file shown by the viewer routine under a random key and mouse
// script: every screen, link and history path the keys reach. A host
// program draws its own screen, then calls TxViewOvr or TxViewOvrM; after a
// call that ended, its screen and cursor must be back exactly and no file
// may stay open.
// Input: options (1 byte), Scrn (2), cursor row and column (2), colours (3),
// script length n (1), n script bytes, then the help file.
#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "fuzz/support/scripted_keys.hpp"
#include "pc/bios/bios.hpp"
#include "pc/dos/dos.hpp"
#include "pc/mouse/mouse.hpp"
#include "screen/kit.hpp"
#include "viewer/tx_view_ovr.hpp"

namespace {

struct Setup {
  bool mouseBuild = false;
  bool initMouse = false;
  int16_t posFlag = 0;
  int16_t scrn = 1;
  int cursorRow = 1;     // 0-based
  int cursorColumn = 1;  // 0-based
  int16_t bc = -1, tc = -1, lc = -1;
  int calls = 1;
};

// The host's own screen: a different character and attribute in every cell.
uint16_t HostCell(int row, int column) { return static_cast<uint16_t>((0x10 + column) << 8 | (0x40 + row)); }

bool ShowsHostScreen(pc::Machine& machine) {
  pc::TextScreen s = pc::displayedScreen(machine);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column)
      if (s.cell(row, column) != HostCell(row, column)) return false;
  return true;
}

int Host(const Setup& setup, pc::Machine& machine, const pc::ProcessInfo& process) {
  screen::Kit kit(machine, process.dataSeg);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column)
      machine.memory().write16(0xB800, static_cast<uint16_t>(row * 160 + column * 2), HostCell(row, column));
  screen::CursorState cursor = screen::cursorState(setup.cursorRow, setup.cursorColumn, 0x0607);
  kit.SetCursor(cursor);
  if (setup.initMouse) {
    kit.MouseInit();
    kit.MouseShow();
  }
  viewer::RoutineHost host{machine, kit, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}}};
  for (int k = 0; k < setup.calls; ++k) {
    int16_t erFlag = 99;
    auto routine = setup.mouseBuild ? viewer::TxViewOvrM : viewer::TxViewOvr;
    routine(host, "C:\\HELP.HLP", setup.scrn, erFlag, setup.posFlag, setup.bc, setup.tc, setup.lc);
    txfuzz::Check(machine.dos().openFiles() == 0, "no file open after the call");
    kit.MouseHide();
    txfuzz::Check(ShowsHostScreen(machine), "the caller's screen back after the call");
    txfuzz::Check(kit.GetCursor() == cursor, "the caller's cursor back after the call");
    kit.MouseShow();
  }
  return 0;
}

int16_t Colour(uint8_t byte) { return byte == 0 ? -1 : byte; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  Setup setup;
  uint8_t options = in.byte();
  setup.mouseBuild = options & 1;
  setup.initMouse = options & 2;
  setup.posFlag = options & 4 ? 1 : 0;
  setup.calls = 1 + (options >> 3 & 1);
  setup.scrn = static_cast<int16_t>(in.word());
  setup.cursorRow = in.byte() % 25;
  setup.cursorColumn = in.byte() % 80;
  setup.bc = Colour(in.byte());
  setup.tc = Colour(in.byte());
  setup.lc = Colour(in.byte());
  txfuzz::FuzzBytes scriptBytes(in.take(in.byte()));
  std::string script = txfuzz::ScriptFromBytes(scriptBytes, 255);
  pc::MachineConfig config;
  config.mouse = options & 16 ? false : true;
  txfuzz::FuzzPc pc(config);
  pc.writeFile("HELP.HLP", in.rest());
  auto body = [&setup](pc::Machine& m, const pc::ProcessInfo& p) { return Host(setup, m, p); };
  pc.run(std::make_shared<txfuzz::BodyProgram>("HOSTPROG", body), "C:\\HOSTPROG.EXE", "", script);
  return 0;
}
