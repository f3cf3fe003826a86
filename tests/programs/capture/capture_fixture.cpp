/*
 * Boots a simulated PC with a temporary host folder as drive C:, runs TXSAVE there and gathers
 * what a test compares. A pop-up needs Install first, because it belongs to the copy that stayed
 * resident. RunForeground then feeds a key script to a program that draws DrawnCells and waits,
 * and ExpectedImage derives the file's bytes from the same cells. The machine lives as long as the
 * fixture, so later runs in a test meet the same resident copy.
 */
#include "tests/programs/capture/capture_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pc/script/keyscript.hpp"
#include "resident/layout.hpp"
#include "resident/resident_engine.hpp"
#include "tests/support/foreground_program.hpp"

namespace capture_test {

namespace {

constexpr uint16_t kLaterProgramSeg = 0xD000;  // above the arena: the tests' own handlers
constexpr uint16_t kLineBufferAt = 0x0200;      // in the foreground's data
constexpr uint8_t kLineCapacity = 40;

pc::MachineConfig ConfigFor(pc::Display display) {
  pc::MachineConfig config;
  config.display = display;
  return config;
}

void DrawScreen(pc::Machine& m, uint16_t segment, const std::vector<uint16_t>& cells, int row, int column,
                uint16_t shape) {
  for (size_t i = 0; i < cells.size(); ++i) m.memory().write16(segment, static_cast<uint16_t>(2 * i), cells[i]);
  pc::Regs r;
  r.ax = 0x0200;
  r.setDh(static_cast<uint8_t>(row));
  r.setDl(static_cast<uint8_t>(column));
  m.interrupt(0x10, r);
  r = {};
  r.ax = 0x0100;
  r.cx = shape;
  m.interrupt(0x10, r);
}

std::string WaitInBios(pc::Machine& m) {
  pc::Regs key;
  key.ax = 0x0000;
  m.interrupt(0x16, key);
  return std::string(1, static_cast<char>(key.al()));
}

// The capacity in byte 0 counts the closing carriage return, so 39 characters fit. DOS puts the
// length without that return in byte 1 and the text from byte 2 on: "dir" gives 3 at 0201h and its
// letters at 0202h to 0204h.
std::string WaitForLine(pc::Machine& m, uint16_t dataSeg) {
  m.memory().write8(dataSeg, kLineBufferAt, kLineCapacity);
  pc::Regs r;
  r.ax = 0x0A00;
  r.ds = dataSeg;
  r.dx = kLineBufferAt;
  m.interrupt(0x21, r);
  std::string line(m.memory().read8(dataSeg, kLineBufferAt + 1), ' ');
  for (size_t i = 0; i < line.size(); ++i)
    line[i] = static_cast<char>(m.memory().read8(dataSeg, static_cast<uint16_t>(kLineBufferAt + 2 + i)));
  return line;
}

}  // namespace

CaptureTest::CaptureTest(pc::Display display) : machine(pc::boot(ConfigFor(display))) {
  // The mount has to wait for the body: folder is declared after machine and does not exist yet
  // while machine is initialised.
  folder.mountOn(*machine, 'C');
  machine->dos().setDefaultDrive('C');
}

std::string CaptureTest::RunTxSave(const std::string& tail) {
  EXPECT_EQ(machine->dos().run(std::make_shared<capture::TxSave>(), "C:\\TXSAVE.EXE", tail), 0);
  return machine->dos().takeStandardOutput();
}

void CaptureTest::Install() {
  RunTxSave();
  ASSERT_TRUE(machine->dos().lastRunStayedResident());
}

uint16_t CaptureTest::videoSegment() const {
  // The BIOS keeps the CRT controller's port here, 3B4h for monochrome and 3D4h for colour, so the
  // low byte is enough.
  return machine->memory().read8(0x0040, 0x0063) == 0xB4 ? 0xB000 : 0xB800;
}

std::vector<uint16_t> CaptureTest::DrawnCells() const {
  std::vector<uint16_t> cells(25 * 80);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Characters run from 21h to 7Eh and attributes from 01h to 7Fh, so no cell is blank or
    // blinking. The pair repeats only after 94 * 127 = 11938 cells, which makes all 2000 different
    // and a shifted copy visible. Cell 100 is 6527h.
    uint8_t character = static_cast<uint8_t>(0x21 + i % 94);
    uint8_t attribute = static_cast<uint8_t>(1 + i % 0x7F);
    cells[i] = static_cast<uint16_t>(attribute << 8 | character);
  }
  return cells;
}

ForegroundView CaptureTest::RunForeground(const std::string& text, Waiting waiting) {
  pc::KeyScript steps;
  EXPECT_EQ(pc::parseKeyScript(text, steps), "");
  script = std::make_unique<pc::ScriptSource>(std::move(steps));
  // The machine gets a plain pointer that is not reset after the run, so the fixture has to own
  // the source.
  machine->setInputSource(script.get());
  ForegroundView view;
  uint16_t segment = videoSegment();
  std::vector<uint16_t> cells = DrawnCells();
  auto body = [&](pc::Machine& m, const pc::ProcessInfo& p) {
    view.dataSeg = p.dataSeg;
    DrawScreen(m, segment, cells, kDrawnCursorRow, kDrawnCursorColumn, kDrawnCursorShape);
    view.typed = waiting == Waiting::Bios ? WaitInBios(m) : WaitForLine(m, p.dataSeg);
    // Read only after the wait has ended, when a pop-up must already have put the screen back.
    view.screen = pc::displayedScreen(m);
    return 0;
  };
  machine->dos().run(std::make_shared<txtest::Foreground>(body), "C:\\FOREGND.EXE", "");
  return view;
}

// A later run finds the resident copy as TXSAVE /U does and reads its
// InstanceData there.
uint16_t CaptureTest::ResidentLastError() {
  // Stays FFFFh when no resident copy is found, which keeps that case apart from a recorded 0.
  uint16_t error = 0xFFFF;
  auto body = [&](pc::Machine& m, const pc::ProcessInfo& p) {
    resident::ResidentEngine engine(m, p);
    engine.StartUp();
    uint16_t copy = engine.FindResidentCopy(capture::kTitle);
    if (copy != 0) error = m.memory().read16(copy, resident::engine_layout::kLastError);
    return 0;
  };
  machine->dos().run(std::make_shared<txtest::Foreground>(body), "C:\\PROBE.EXE", "");
  return error;
}

std::vector<std::string> CaptureTest::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), folder.path()).string());
  // Directory iteration has no fixed order, so the names are sorted before tests compare them with
  // a list.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> CaptureTest::FileBytes(const std::string& name) const {
  std::ifstream in(folder.path() / name, std::ios::binary);
  // A file that cannot be opened gives an empty vector, so a comparison fails instead of throwing.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> CaptureTest::ExpectedImage(uint16_t segment) const {
  std::vector<uint8_t> bytes = {0xFD, static_cast<uint8_t>(segment & 0xFF), static_cast<uint8_t>(segment >> 8),
                                0x00, 0x00, 0xA0, 0x0F};
  for (uint16_t cell : DrawnCells()) {
    bytes.push_back(static_cast<uint8_t>(cell & 0xFF));
    bytes.push_back(static_cast<uint8_t>(cell >> 8));
  }
  return bytes;
}

void CaptureTest::HookDosOnTop(std::function<bool(pc::Regs&)> change) {
  pc::Machine& m = *machine;
  pc::FarPtr previous = m.vector(0x21);
  // The handler outlives this call, so it holds its own copies of previous and change. Registers
  // that change alters reach the earlier handler even when it returns false. The address is fixed,
  // so a second hook on the same machine would take itself for the previous handler.
  m.place({0x0010, kLaterProgramSeg}, "later program's DOS hook", [&m, previous, change](pc::Regs& r) {
    if (!change(r)) m.jump(previous, r);
  });
  m.setVector(0x21, {0x0010, kLaterProgramSeg});
}

}  // namespace capture_test
