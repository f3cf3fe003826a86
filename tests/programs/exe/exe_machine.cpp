/*
 * Runs the stand-alone viewers on a simulated PC and collects what a run leaves behind. A test
 * writes its files to drive C:, may switch to fifty rows and draw a DOS screen, and then calls
 * run, which feeds the key script and returns exit code, display, output and mouse calls. The
 * machine is kept between runs, so the screen and mode left by one are what the next starts from.
 * ProgramImage and TwoScreens supply small fixed input.
 */
#include "tests/programs/exe/exe_machine.hpp"

#include "programs/exe/stand_alone_viewer.hpp"
#include "programs/exe/viewer_builds.hpp"
#include "pc/dos/dos.hpp"
#include "pc/script/keyscript.hpp"

namespace exe_test {

namespace {

constexpr uint16_t kBdaSegment = 0x0040;

void Bios(pc::Machine& m, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  m.interrupt(0x10, r);
}

}  // namespace


std::string StartLines(Build build) {
  std::string signOn = build == Build::TxExeM ? "Tarvix! EXE (M)Viewer  Version 1.01  (/B = Mono)"
                                              : "Tarvix! EXE Viewer  Version 1.01  (/B = Mono)";
  return signOn + "\r\n" + std::string(exe::kMakersNotice) + "\r\n\r\n";
}

ExeMachine::ExeMachine(pc::MachineConfig config) : machine_(pc::boot(config)) {
  folder_.mountOn(*machine_, 'C');
  machine_->dos().setDefaultDrive('C');
}

void ExeMachine::writeBound(const std::string& name, const txtest::HelpBook& book) {
  std::vector<uint8_t> image = ProgramImage();
  folder_.write(name, txtest::BoundProgramBytes(image, book));
}

void ExeMachine::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) { folder_.write(name, bytes); }

// Loads the 8 x 8 font, which gives a VGA text screen 50 rows. It has to come before
// drawDosScreen, which fills as many rows as the BIOS reports.
void ExeMachine::useFiftyRows() { Bios(*machine_, 0x1112, 0x0000, 0, 0); }

void ExeMachine::drawDosScreen(int row, int column, uint16_t shape) {
  pc::Memory& memory = machine_->memory();
  bool mono = memory.read16(kBdaSegment, 0x0063) == 0x3B4;
  uint16_t segment = mono ? 0xB000 : 0xB800;
  // The BIOS stores the number of the last row, so 24 means 25 rows and 49 means 50.
  int rows = memory.read8(kBdaSegment, 0x0084) + 1;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 80; ++c)
      memory.write16(segment, static_cast<uint16_t>(((r - 1) * 80 + c - 1) * 2), txtest::HostCell(r, c));
  // The row goes in the high byte and the column in the low one: row 12, column 41 becomes 0B28h.
  Bios(*machine_, 0x0200, 0x0000, 0, static_cast<uint16_t>((row - 1) << 8 | (column - 1)));
  Bios(*machine_, 0x0100, 0x0000, shape, 0);
}

Outcome ExeMachine::run(const ViewerRun& run) {
  pc::KeyScript steps;
  EXPECT_EQ(pc::parseKeyScript(run.script, steps), "");
  source_ = std::make_unique<pc::ScriptSource>(std::move(steps));
  machine_->setInputSource(source_.get());
  std::shared_ptr<pc::Program> program =
      run.build == Build::TxExeM ? exe::MakeTxExeM(run.nameField) : exe::MakeTxExe(run.nameField);
  Outcome outcome;
  // The machine counts over its whole life, so the earlier total is subtracted to leave this run's
  // calls.
  uint64_t mouseCallsBefore = machine_->interruptsRaised(0x33);
  // A script may end while the viewer still waits for a key. That is a result, not a failure: the
  // exit code is then not set, and the screen read below shows the viewer as it stood.
  try {
    outcome.exitCode = machine_->dos().run(program, run.dosPath, run.tail);
  } catch (const pc::ScriptExhausted&) {
    outcome.scriptUsedUp = true;
  }
  outcome.mouseCalls = machine_->interruptsRaised(0x33) - mouseCallsBefore;
  outcome.screen = pc::displayedScreen(*machine_);
  outcome.standardOutput = machine_->dos().takeStandardOutput();
  // Detached because the next run replaces source_, which destroys the source the machine was
  // using.
  machine_->setInputSource(nullptr);
  return outcome;
}

std::vector<uint8_t> ProgramImage() {
  // Only the MZ signature is set; the other header fields hold the filler byte as well, so they
  // carry no usable sizes.
  std::vector<uint8_t> image(600, 0x90);
  image[0] = 'M';
  image[1] = 'Z';
  return image;
}

txtest::HelpBook TwoScreens() {
  txtest::HelpBook book;
  txtest::Screen first{.name = "FIRST",
                       .left = kFirstLeft,
                       .top = kFirstTop,
                       .width = 40,
                       .boxType = -2,
                       .boxColor = kBoxColour,
                       .textColor = kTextColour,
                       .linkColor = kLinkColour,
                       .text = {"The first screen", "Go to second", "", "Second again", "", "End"},
                       .links = {{.line = 2, .column = 7, .link = 1}, {.line = 4, .column = 1, .link = 2}}};
  txtest::Screen second{.name = "SECOND",
                        .left = 20,
                        .top = 8,
                        .width = 30,
                        .boxType = 1,
                        .text = {"The second screen"}};
  book.screens = {first, second};
  book.links = {{.target = 2, .text = "second"}, {.target = 2, .text = "Second"}};
  return book;
}

std::string RowText(const pc::TextScreen& s, int row) {
  std::string text = TextAt(s, row, 1, s.columns);
  // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased and the
  // result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace exe_test
