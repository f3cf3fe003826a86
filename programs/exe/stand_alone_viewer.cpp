// The stand-alone viewer's start-up: sign on, cover the DOS screen, view the
// bound help data, give the DOS screen back and report an error.
#include "programs/exe/stand_alone_viewer.hpp"

#include <algorithm>
#include <span>

#include "screen/bios_data.hpp"
#include "screen/kit.hpp"
#include "screen/program.hpp"

namespace exe {

namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr char kShade = '\xB1';           // the medium shade block
constexpr uint16_t kCursorOff = 0x2000;  // bit 5 of the start scan line
constexpr int16_t kFirstScreen = 1;
constexpr int16_t kStoredPositions = 0;  // PosFlag: every window where its screen says

// Rows of the text mode: the BIOS keeps them from the EGA on; before it the
// byte is 0 and the screen has 25.
int ScreenRows(pc::Machine& machine) {
  uint8_t rowsMinusOne = machine.memory().read8(screen::bios_data::kSegment, screen::bios_data::kRowsMinusOne);
  return rowsMinusOne == 0 ? kScreenRows : rowsMinusOne + 1;
}

// Blanks every row and column of the screen in light grey on black (a BIOS
// scroll of the whole screen) and puts the cursor at the top left of page 0.
void ClearScreen(pc::Machine& machine) {
  pc::Regs mode;
  mode.ax = 0x0F00;
  machine.interrupt(0x10, mode);
  pc::Regs r;
  r.ax = 0x0600;
  r.setBh(0x07);
  r.cx = 0x0000;
  r.setDh(static_cast<uint8_t>(ScreenRows(machine) - 1));
  r.setDl(static_cast<uint8_t>(mode.ah() - 1));
  machine.interrupt(0x10, r);
  pc::Regs cursor;
  cursor.ax = 0x0200;
  cursor.setBh(0);
  cursor.dx = 0x0000;
  machine.interrupt(0x10, cursor);
}

// The mouse cursor inverts the cell under it and starts at the top left.
void ShowMouse(screen::Kit& kit) {
  kit.MouseInit();
  kit.MouseTextCursor(-2, -2);
  kit.MouseSetPosition(1, 1);
  kit.MouseShow();
}

// Colours of a run: Bc, Tc and Lc for the viewer routine, and the background.
struct RunColours {
  int16_t box = -1;
  int16_t text = -1;
  int16_t link = -1;
  int background = 113;  // blue shade on light grey
};

RunColours ColoursFor(bool mono) {
  if (mono) return {.box = 7, .text = 7, .link = 15, .background = 7};
  return {};
}

// The file the viewer routine opens: the program path, or (under DOS 2,
// where DOS gives none) the name field unchanged; a name without a ":"
// gets the current drive in front.
std::string ProgramFileName(std::string programPath, std::string_view nameField, char currentDrive) {
  std::string name = programPath.empty() ? std::string(nameField) : std::move(programPath);
  if (name.find(':') == std::string::npos) name = std::string{currentDrive, ':'} + name;
  return name;
}

// "Program terminated with error: -1 ", without CR LF.
std::string ErrorReport(int16_t erFlag) { return std::string(kErrorReport) + std::to_string(erFlag) + " "; }

}  // namespace

int StandAloneViewer::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  screen::Kit kit(machine, process.dataSeg);
  bool mono = screen::HasOption(screen::UpperCommandTail(machine, process.psp), "/B");
  if (screen::isMonochrome(kit.DetectMonitor())) mono = true;
  const RunColours colours = ColoursFor(mono);
  const std::string fileName =
      ProgramFileName(screen::GetProgramPath(machine, process.psp), nameField_, screen::CurrentDrive(machine));

  WriteLine(machine, process, build_.signOn);
  WriteLine(machine, process, kMakersNotice);
  WriteLine(machine, process, "");

  screen::RectBuffer dosScreen(screen::rectCells(1, 1, kScreenRows, kScreenColumns));
  kit.SaveRect(1, 1, kScreenRows, kScreenColumns, dosScreen);
  // The row of the empty line just written; row 1 when output went elsewhere.
  const int returnRow = std::max(1, screen::cursorRow(kit.GetCursor()) - 1);
  ClearScreen(machine);
  kit.PrintAttr(std::string(kScreenRows * kScreenColumns, kShade), colours.background);
  if (build_.mouse) ShowMouse(kit);

  viewer::RoutineHost host{machine, kit,
                           {.transfer = {kTransferAt, process.dataSeg},
                            .transferSize = kTransferSize,
                            .criticalHandler = {0x0000, process.codeSeg}}};
  int16_t erFlag = 0;
  build_.routine(host, fileName, kFirstScreen, erFlag, kStoredPositions, colours.box, colours.text, colours.link);

  if (build_.mouse) kit.MouseHide();
  kit.RestoreRect(1, 1, kScreenRows, kScreenColumns, dosScreen);
  kit.MoveCursor(returnRow, 1);
  kit.SetCursorShape(static_cast<uint16_t>(screen::cursorShape(kit.GetCursor()) & ~kCursorOff));
  reportedError_ = erFlag;
  if (erFlag != 0) WriteLine(machine, process, ErrorReport(erFlag));
  return 0;
}

void StandAloneViewer::WriteLine(pc::Machine& machine, const pc::ProcessInfo& process, std::string_view text) {
  screen::WriteStandardOutputLine(machine, {kLineAt, process.dataSeg}, kLineCapacity, text);
}

}  // namespace exe
