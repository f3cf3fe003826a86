/*
 * Runs the editor as a DOS program: it reads the command tail, opens the file and the optional
 * capture, sets up screen, mouse and keyboard hook, and hands control to Editor::run. The files
 * are read before the screen is saved or the editor made, so a refusal is plain lines on standard
 * output and exit code 2. Afterwards the screen and cursor found at the start are put back, and
 * the editor's result becomes the exit code.
 */
#include "programs/editor/txed.hpp"

#include <sstream>
#include <vector>

#include "programs/editor/editor.hpp"
#include "programs/editor/shift_at_press.hpp"
#include "viewer/tx_view_ovr.hpp"
#include "screen/kit.hpp"
#include "screen/program.hpp"

namespace editor {

namespace {

// The program's data: its output line, then the transfer area of its file calls.
constexpr uint16_t kLineAt = 0x0000;
constexpr uint16_t kLineCapacity = 0x0200;
constexpr uint16_t kRoutineTransferAt = 0x0200;
constexpr uint16_t kRoutineTransferSize = 0x0200;
constexpr uint16_t kTransferAt = 0x0400;
// The three areas must not overlap: 0000h to 01FFh, 0200h to 03FFh, and 0400h to F3FFh. All lie
// within the 64 KB that dataParagraphs asks for.
constexpr uint16_t kTransferSize = 0xF000;
constexpr int kExitBadFile = 2;
constexpr uint16_t kShiftHookAt = 0x0040;  // in the code: the critical-error handler is at 0

constexpr uint8_t kShade = 0xB1;
constexpr uint8_t kShadeAttr = 113;
constexpr size_t kCells = kScreenRows * kScreenColumns;
// A capture: FDh, where its cells came from (segment and offset), their
// byte count 4000, then the cells.
constexpr size_t kCaptureHead = 7;
constexpr size_t kCaptureSize = kCaptureHead + 2 * kCells;

// A cell holds its attribute in the high byte and its character in the low one: 113 is 71h, so
// every cell is 71B1h.
std::vector<uint16_t> ShadedBackground() { return std::vector<uint16_t>(kCells, kShadeAttr << 8 | kShade); }

// "" and the capture's cells, or what is wrong with the file.
std::string ReadCapture(DocumentFiles& files, const std::string& name, std::vector<uint16_t>& cells) {
  std::vector<uint8_t> bytes;
  if (uint16_t error = files.readWhole(name, bytes)) return "cannot be read: " + DosErrorWords(error);
  // The size is tested first, which keeps the indexing within the bytes. A0h 0Fh is 0FA0h, or
  // 4000, low byte first. The address in bytes 1 to 4 is not checked.
  bool shaped = bytes.size() == kCaptureSize && bytes[0] == 0xFD && bytes[5] == 0xA0 && bytes[6] == 0x0F;
  if (!shaped) return "is not a screen capture (.BLD, 4007 bytes)";
  // Replaced only after the checks, so a refused file leaves the caller's cells as they were.
  cells.assign(kCells, 0);
  for (size_t k = 0; k < kCells; ++k) {
    cells[k] = static_cast<uint16_t>(bytes[kCaptureHead + 2 * k] | bytes[kCaptureHead + 2 * k + 1] << 8);
  }
  return "";
}

}  // namespace

int TxEd::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  auto say = [&](const std::string& text) {
    screen::WriteStandardOutputLine(machine, {kLineAt, process.dataSeg}, kLineCapacity, text);
  };
  std::istringstream tail(screen::UpperCommandTail(machine, process.psp));
  std::string file, capture, extra;
  // The third word is read only to notice a tail that is too long, which gets the usage line just
  // as an empty tail does.
  tail >> file >> capture >> extra;
  if (file.empty() || !extra.empty()) {
    say("TXED FILE [CAPTURE.BLD]");
    return kExitBadFile;
  }
  DocumentFiles files(machine, {kTransferAt, process.dataSeg}, kTransferSize);
  OpenedDocument document;
  if (std::string problem = OpenDocument(files, file, document); !problem.empty()) {
    // Only a source with errors fills this list; its lines come out before the one that counts
    // them.
    for (const std::string& line : document.sourceErrors) say(line);
    say(file + " " + problem);
    return kExitBadFile;
  }
  std::vector<uint16_t> background = ShadedBackground();
  if (!capture.empty()) {
    if (std::string problem = ReadCapture(files, capture, background); !problem.empty()) {
      say(capture + " " + problem);
      return kExitBadFile;
    }
  }
  screen::Kit kit(machine, process.dataSeg);
  // Taken before the editor is made, so that what is put back at the end is the screen DOS left.
  screen::CursorState dosCursor = kit.GetCursor();
  std::vector<uint16_t> dosScreen(kCells);
  kit.SaveRect(1, 1, kScreenRows, kScreenColumns, dosScreen);
  viewer::RoutineHost host{machine, kit,
                           {.transfer = {kRoutineTransferAt, process.dataSeg},
                            .transferSize = kRoutineTransferSize,
                            .criticalHandler = {0x0000, process.codeSeg}}};
  // Shows a screen through the viewer's own routine and hands back its error flag. The routine has
  // a transfer area of its own, apart from the one `files` uses.
  auto preview = [&](const std::string& help, int screen) {
    int16_t erFlag = 0;
    const int16_t shown = static_cast<int16_t>(screen), posFlag = 0, own = -1;
    viewer::TxViewOvrM(host, help, shown, erFlag, posFlag, own, own, own);
    return static_cast<int>(erFlag);
  };
  // The document and background are moved into the editor and must not be used here afterwards.
  Editor editor(kit, files, file, std::move(document), std::move(background), preview);
  if (kit.MouseInit() != 0) {
    kit.MouseTextCursor(-2, -2);
    editor.useMouse();
  }
  editor.useOwnHelp(screen::GetProgramPath(machine, process.psp));
  // Made after the last early return and kept until main ends, so the hook is in place for the
  // whole of run; its destructor then puts the INT 09h vector back.
  ShiftAtPress pressed(machine, {kShiftHookAt, process.codeSeg});
  editor.noteShifts(&pressed);
  int code = editor.run(machine);
  // Hidden before the cells are rewritten, so that the pointer leaves no mark on the restored
  // screen.
  kit.MouseHide();
  kit.RestoreRect(1, 1, kScreenRows, kScreenColumns, dosScreen);
  kit.SetCursor(dosCursor);
  return code;
}

}  // namespace editor
