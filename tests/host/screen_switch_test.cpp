// Who writes to the terminal while a Linux program is the foreground: its
// own output while the PC screen is its own, the painter over it while a
// resident program draws, the child's repaint of what the painter touched
// when its screen is back; the painter alone where the terminal cannot take
// the child's bytes. A stand-in child says in the bytes what it was asked.
#include <gtest/gtest.h>

#include <utility>

#include "host/screen_switch.hpp"
#include "host/paint/terminal_capabilities.hpp"

namespace {

using host::TerminalSize;

constexpr TerminalSize kScreenSize{25, 80};

// A cell holds the attribute in its high byte and the character in its low one: 0x0720 is a grey
// blank on black.
pc::TextScreen BlankScreen() {
  pc::TextScreen s;
  s.cells.assign(25 * 80, 0x0720);
  return s;
}

class StandInChild : public host::ChildScreen {
 public:
  pc::TextScreen image = BlankScreen();
  std::string output;

  const pc::TextScreen& mirrored() const override { return image; }
  std::string takeOutput() override { return std::exchange(output, {}); }
  void dropOutput() override {
    if (!output.empty()) dropped = true;
    output.clear();
  }
  void leaveToPainter(std::string& out) override { out += "<leave>"; }
  void giveBack(const std::vector<bool>& rows, std::string& out) override {
    out += "<rows";
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r]) out += " " + std::to_string(r);
    out += ">";
  }
  int outputDescriptor() const override { return -1; }
  bool wantsMouse() const override { return false; }
  void mouse(const host::MouseReport&) override {}
  void typedWithoutKey(const std::string&) override {}

  bool dropped = false;
};

class Switch : public testing::Test {
 protected:
  explicit Switch(const char* type = "xterm-256color")
      : caps_(host::capabilitiesOfType(type).value_or(host::TerminalCapabilities{})),
        switch_(caps_, false) {}

  // Returns the bytes of this one call, so a test can check each paint by itself.
  std::string paint(const pc::TextScreen& screen, TerminalSize size = kScreenSize) {
    std::string out;
    switch_.paint(screen, size, out);
    return out;
  }

  host::TerminalCapabilities caps_;
  host::ScreenSwitch switch_;
  StandInChild child_;
};

const char* kAllRows = "<rows 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24>";

TEST_F(Switch, TheChildsOutputGoesOutAsItIsOnceItsScreenIsShownWhole) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  // The first paint after attaching asks the child for all 25 rows, because the terminal does not
  // show its screen yet. Only then do its bytes pass through unchanged.
  EXPECT_EQ(paint(child_.image), kAllRows);
  child_.output = "ls\r\n\033[38;5;208mnotes.txt\033[0m\r\n$ ";
  EXPECT_EQ(paint(child_.image), "ls\r\n\033[38;5;208mnotes.txt\033[0m\r\n$ ");
  EXPECT_EQ(paint(child_.image), "");
}

TEST_F(Switch, APopUpIsPaintedOverTheChildAndItsRowsGivenBack) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  paint(child_.image);
  // The pop-up differs from the child's screen in two cells, on rows 3 and 5, so just those rows
  // are asked back when it closes. Output that arrives meanwhile is dropped, not kept for later:
  // the paint after the pop-up holds the rows and nothing else.
  pc::TextScreen popUp = child_.image;
  popUp.cells[3 * 80 + 10] = 0x1F41;  // 'A', white on blue
  popUp.cells[5 * 80 + 11] = 0x1F42;
  child_.output = "late output";
  std::string over = paint(popUp);
  EXPECT_TRUE(over.starts_with("<leave>")) << over;
  EXPECT_EQ(over.find(caps_.clearScreen), std::string::npos) << "only the cells that differ are painted";
  EXPECT_NE(over.find("A"), std::string::npos);
  EXPECT_NE(over.find("B"), std::string::npos);
  EXPECT_EQ(over.find("late output"), std::string::npos);
  EXPECT_TRUE(child_.dropped);
  EXPECT_EQ(paint(child_.image), "<rows 3 5>");
  child_.output = "more";
  EXPECT_EQ(paint(child_.image), "more");
}

// A child whose screen is larger than the PC's: video memory is a window
// of it at `window`.
class LargerChild : public StandInChild {
 public:
  LargerChild(TerminalSize size, host::ScreenSpot window) : at(window), childSize(size) {
    screen.rows = size.rows;
    screen.columns = size.columns;
    screen.cells.assign(static_cast<size_t>(size.rows * size.columns), 0x0720);
  }
  const pc::TextScreen& whole() const override { return screen; }
  host::ScreenSpot window() const override { return at; }
  TerminalSize size() const override { return childSize; }
  void resize(TerminalSize size) override { childSize = size; }

  pc::TextScreen screen;
  host::ScreenSpot at;
  TerminalSize childSize;
};

TEST_F(Switch, AResizedTerminalResizesTheChildWhoseOutputThenGoesOutAgain) {
  std::string ignored;
  LargerChild child({25, 80}, {});
  switch_.attach(&child, kScreenSize, ignored);
  paint(child.image);
  switch_.forget();  // as the host does when the terminal was resized
  std::string larger = paint(child.image, {30, 100});
  EXPECT_EQ(child.childSize, (TerminalSize{30, 100}));
  EXPECT_EQ(larger, "<rows 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29>");
  child.output = "\033[38;5;208mtext";
  EXPECT_EQ(paint(child.image, {30, 100}), "\033[38;5;208mtext");
  // Below 80 x 24 nothing of the child shows, and its terminal keeps that size.
  switch_.forget();
  std::string small = paint(child.image, {20, 60});
  EXPECT_EQ(child.childSize, (TerminalSize{24, 80}));
  EXPECT_NE(small.find("Tarvix needs a terminal"), std::string::npos) << small;
}

TEST_F(Switch, APopUpOverALargerChildIsPaintedOverTheWindowVideoMemoryShows) {
  std::string ignored;
  LargerChild child({40, 120}, {10, 20});
  switch_.attach(&child, {40, 120}, ignored);
  paint(child.image, {40, 120});
  pc::TextScreen popUp = child.image;
  popUp.cells[3 * 80 + 10] = 0x1F41;  // 'A' at row 4, column 11 of video memory
  std::string over = paint(popUp, {40, 120});
  EXPECT_EQ(over.find(caps_.clearScreen), std::string::npos) << "only the cells that differ are painted";
  EXPECT_NE(over.find("\033[14;31H"), std::string::npos) << over;  // row 14, column 31 of the terminal
  EXPECT_EQ(paint(child.image, {40, 120}), "<rows 13>");
}

TEST_F(Switch, WithFewerColoursThePainterShowsTheChildsWholeScreenAndTheWindowOverIt) {
  std::string ignored;
  caps_.colours = 16;
  LargerChild child({30, 100}, {5, 20});
  child.screen.cells[0] = 0x0758;  // 'X' in the child's top left corner, outside the window
  switch_.attach(&child, {30, 100}, ignored);
  pc::TextScreen popUp = child.image;
  popUp.cells[0] = 0x0759;  // 'Y' in the window's corner
  child.output = "\033[38;5;208mtext";
  std::string shown = paint(popUp, {30, 100});
  EXPECT_EQ(shown.find("38;5;208"), std::string::npos) << shown;
  EXPECT_NE(shown.find("X"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Y"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\033[6;21H\033[?12l\033[?25h")) << shown;  // the PC's cursor, on the window
}

// The hot keys said over the child's last row until its first output,
// which finds the terminal as the child left it.
TEST_F(Switch, ANoticeStandsOnTheLastRowUntilTheChildWrites) {
  std::string ignored;
  switch_.sayOverNextChild("DEMOHLP  Ctrl-F1: help");
  switch_.attach(&child_, kScreenSize, ignored);
  EXPECT_EQ(paint(child_.image), std::string(kAllRows) + "\0337\033[25;1H\033[0;7mDEMOHLP  Ctrl-F1: help\0338");
  EXPECT_EQ(paint(child_.image), "");
  child_.output = "$ ";
  EXPECT_EQ(paint(child_.image), "\0337\033[25;1H\033[0m\033[2K\0338$ ");
  child_.output = "ls";
  EXPECT_EQ(paint(child_.image), "ls");
}

TEST_F(Switch, AfterTheChildThePainterTakesItsScreenAsShown) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  paint(child_.image);
  std::string out;
  // Detaching leaves the picture standing. The painter takes it as already shown, so the next
  // paint sends the changed cell without clearing the screen.
  switch_.attach(nullptr, kScreenSize, out);
  EXPECT_EQ(out, "<leave>");
  pc::TextScreen prompt = child_.image;
  prompt.cells[24 * 80] = 0x0743;  // 'C'
  std::string next = paint(prompt);
  EXPECT_EQ(next.find(caps_.clearScreen), std::string::npos) << next;
  EXPECT_NE(next.find("C"), std::string::npos);
}

class SwitchOfEightColours : public Switch {
 protected:
  // This type stands for a terminal with fewer colours than the child's bytes may use, such as
  // number 208 in the test below.
  SwitchOfEightColours() : Switch("xterm") {}
};

TEST_F(SwitchOfEightColours, TheChildsBytesNeverGoOut) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  child_.output = "\033[38;5;208mtext";
  std::string out = paint(child_.image);
  EXPECT_EQ(out.find("38;5;208"), std::string::npos) << out;
  // No rows are asked back either, since the child would answer with bytes of its own; the painter
  // draws the screen alone.
  EXPECT_EQ(out.find("<rows"), std::string::npos) << out;
}

}  // namespace
