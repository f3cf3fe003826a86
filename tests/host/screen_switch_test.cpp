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
  EXPECT_EQ(paint(child_.image), kAllRows);
  child_.output = "ls\r\n\033[38;5;208mnotes.txt\033[0m\r\n$ ";
  EXPECT_EQ(paint(child_.image), "ls\r\n\033[38;5;208mnotes.txt\033[0m\r\n$ ");
  EXPECT_EQ(paint(child_.image), "");
}

TEST_F(Switch, APopUpIsPaintedOverTheChildAndItsRowsGivenBack) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  paint(child_.image);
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

TEST_F(Switch, ALargerTerminalIsPaintedFromVideoMemoryAndTheScreensSizeGivenBackWhole) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  paint(child_.image);
  child_.output = "\033[38;5;208mtext";
  std::string larger = paint(child_.image, {30, 100});
  EXPECT_TRUE(larger.starts_with("<leave>")) << larger;
  EXPECT_EQ(larger.find("38;5;208"), std::string::npos);
  EXPECT_EQ(paint(child_.image, kScreenSize), kAllRows);
}

TEST_F(Switch, AfterTheChildThePainterTakesItsScreenAsShown) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  paint(child_.image);
  std::string out;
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
  SwitchOfEightColours() : Switch("xterm") {}
};

TEST_F(SwitchOfEightColours, TheChildsBytesNeverGoOut) {
  std::string ignored;
  switch_.attach(&child_, kScreenSize, ignored);
  child_.output = "\033[38;5;208mtext";
  std::string out = paint(child_.image);
  EXPECT_EQ(out.find("38;5;208"), std::string::npos) << out;
  EXPECT_EQ(out.find("<rows"), std::string::npos) << out;
}

}  // namespace
