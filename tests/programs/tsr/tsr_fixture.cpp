/*
 * Boots an emulated PC, runs viewer and foreground programs on it and reads back what its screen
 * shows. A test first writes a bound program file, then runs the viewer to make it resident, then
 * runs a foreground whose key script presses the hot key. The foreground runs inside the emulated
 * DOS, and a used-up script leaves it by an exception with the screen as it was at that moment.
 * The machine, the mounted folder and the current script belong to the fixture and last from one
 * run to the next, so a resident copy stays between calls.
 */
#include "tests/programs/tsr/tsr_fixture.hpp"

#include "pc/script/keyscript.hpp"

namespace tsr_test {

namespace {

// A blank, 20h, in the low byte and attribute 07h in the high byte.
constexpr uint16_t kBlank = 0x0720;

// The BIOS keeps the display controller's port at 0040:0063; 3B4h means a monochrome adapter, with
// its text memory at B000h instead of B800h.
uint16_t VideoSegment(const pc::Machine& m) {
  return m.memory().read16(0x40, 0x63) == 0x3B4 ? 0xB000 : 0xB800;
}

// Writes words on the screen, sets the cursor and waits for its input.
class WordsProgram : public pc::Program {
 public:
  WordsProgram(std::vector<Words> words, int row, int column, Wait wait, std::function<void(pc::Machine&)> before)
      : words_(std::move(words)), row_(row), column_(column), wait_(wait), before_(std::move(before)) {}
  std::string name() const override { return "WORDS"; }
  int main(pc::Machine& m, const pc::ProcessInfo& p) override {
    uint16_t video = VideoSegment(m);
    // 80 columns by 25 rows are 2000 cells of two bytes.
    for (uint16_t cell = 0; cell < 2000; ++cell) m.memory().write16(video, static_cast<uint16_t>(cell * 2), kBlank);
    for (const Words& w : words_) {
      for (size_t i = 0; i < w.text.size(); ++i) {
        // Row 20, column 30 gives (19 * 80 + 29) * 2 = 3098. Only this even byte is written, so
        // the cell keeps attribute 07h.
        uint16_t at = static_cast<uint16_t>(((w.row - 1) * 80 + w.column - 1 + static_cast<int>(i)) * 2);
        m.memory().write8(video, at, static_cast<uint8_t>(w.text[i]));
      }
    }
    pc::Regs r;
    r.ax = 0x0200;
    r.bx = 0;
    // Function 02h takes row and column from 0 in DH and DL: (20, 36) becomes 0x1323.
    r.dx = static_cast<uint16_t>((row_ - 1) << 8 | (column_ - 1));
    m.interrupt(0x10, r);
    if (before_) before_(m);
    if (wait_ == Wait::DosLine) {
      // Function 0Ah reads the size of its line buffer from the buffer's first byte.
      m.memory().write8(p.dataSeg, 0x100, 40);
      pc::Regs line;
      line.ax = 0x0A00;
      line.ds = p.dataSeg;
      line.dx = 0x100;
      m.interrupt(0x21, line);
      return 0;
    }
    // Ends on Enter, or by the exception when the script has no more input.
    for (;;) {
      pc::Regs key;
      key.ax = 0x0000;
      m.interrupt(0x16, key);
      if (key.al() == 0x0D) return 0;
    }
  }

 private:
  std::vector<Words> words_;
  int row_, column_;
  Wait wait_;
  std::function<void(pc::Machine&)> before_;
};

txtest::Screen Named(const std::string& name, std::vector<txtest::PlacedLink> links = {},
                     std::vector<std::string> more = {}) {
  txtest::Screen s;
  s.name = name;
  s.left = 10;
  s.top = 5;
  s.width = 40;
  s.text = {"Screen " + name};
  for (const std::string& line : more) s.text.push_back(line);
  s.links = std::move(links);
  return s;
}

}  // namespace

txtest::HelpBook DemoBook() {
  txtest::HelpBook book;
  book.links = {{3, "Index"}, {2, "Error flag"}, {4, "Keys"}};
  book.screens = {
      Named("CONTENTS", {{2, 2, 1}, {3, 2, 2}}, {"", ""}),
      Named("ERFLAG"),
      Named("INDEX", {{2, 2, 3}}, {""}),
      Named("KEYS"),
      Named("TWO WORDS"),
  };
  return book;
}

// The folder is declared before the machine, so it exists before the boot and is destroyed after
// the machine it is mounted on.
TsrTest::TsrTest(pc::MachineConfig config) : machine(pc::boot(config)) {
  folder.mountOn(*machine, 'C');
  machine->dos().setDefaultDrive('C');
}

void TsrTest::WriteProgram(const std::string& name, const txtest::HelpBook& book) {
  // Filler in place of program code: what runs is the ResidentViewer object, and the file is there
  // for the help data bound behind the image.
  std::vector<uint8_t> image(2048, 0x90);
  folder.write(name, txtest::BoundProgramBytes(image, book, kHotKey, kHotKeyName));
}

std::string TsrTest::RunViewer(const std::string& tail, const std::string& dosPath,
                               const tsr::ResidentBuild& build) {
  // Drops output left from earlier runs, so that the result is this run's alone.
  machine->dos().takeStandardOutput();
  machine->dos().run(std::make_shared<tsr::ResidentViewer>(build, "DEMOHLP.EXE "), dosPath, tail);
  return machine->dos().takeStandardOutput();
}

void TsrTest::RunForeground(const std::vector<Words>& words, int row, int column, const std::string& keys,
                            Wait wait) {
  // The script must be in place before the program asks for input. beforeWaiting is copied on the
  // next line, so a test sets it before this call.
  UseScript(keys);
  machine->dos().run(std::make_shared<WordsProgram>(words, row, column, wait, beforeWaiting), "C:\\WORDS.EXE", "");
}

void TsrTest::RunForegroundUntilScriptEnds(const std::vector<Words>& words, int row, int column,
                                           const std::string& keys) {
  // A foreground that ends by itself, without the exception, counts as a failure.
  EXPECT_THROW(RunForeground(words, row, column, keys), pc::ScriptExhausted);
}

void TsrTest::UseScript(const std::string& text) {
  pc::KeyScript steps;
  ASSERT_EQ(pc::parseKeyScript(text, steps), "");
  script = std::make_unique<pc::ScriptSource>(std::move(steps));
  // The machine gets a plain pointer; the fixture keeps the script alive while programs read from
  // it.
  machine->setInputSource(script.get());
}

std::string TsrTest::Row(int row) const {
  pc::TextScreen screen = pc::displayedScreen(*machine);
  std::string text;
  // The low byte of a cell is its character; rows count from 1 here and from 0 in the screen.
  for (int c = 0; c < screen.columns; ++c) text += static_cast<char>(screen.cell(row - 1, c) & 0xFF);
  return text;
}

bool TsrTest::ScreenShows(const std::string& text) const {
  // Each row is searched by itself, so text running over a line end is not found.
  for (int row = 1; row <= 25; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

uint8_t TsrTest::AttributeAt(int row, int column) const {
  // The high byte of a cell is its attribute.
  return static_cast<uint8_t>(pc::displayedScreen(*machine).cell(row - 1, column - 1) >> 8);
}

}  // namespace tsr_test
