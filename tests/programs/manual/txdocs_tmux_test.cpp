// bin/txdocs end to end in a terminal: a tmux pane of 80 x 25 running the
// program with the Tarvix manual bound to it, keys sent to the pane and the
// pane's contents read back; the printed file lands in the current
// directory, drive C:. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/host_folder.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

// Runs the program in a tmux pane whose shell first enters a temporary folder, and walks one
// session through title, pager, page jump, print dialog and menu to the end. The program runs
// beside the test, so the keys for a new screen go out only after waitFor has seen its text. The
// printed file is read once EXIT=0 shows that the program has ended.
class TxDocsInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    pane_.emplace("docs_tests", txtest::PaneProgram{.before = "cd " + folder_.path().string() + " && ",
                                                    .locale = "LANG=C.UTF-8",
                                                    .commandLine = TXDOCS_PATH});
  }
  // Binary mode keeps CR LF and the form feed as printed; a missing file gives an empty string,
  // which fails the checks on its text.
  std::string file(const std::string& name) {
    std::ifstream in(folder_.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Declared before pane_ and so destroyed after it: the folder outlives the pane that works in
  // it.
  txtest::HostFolder folder_;
  std::optional<txtest::TmuxPane> pane_;
};

TEST_F(TxDocsInTmux, ShowsPagesJumpsPrintsToAFileAndQuits) {
  ASSERT_TRUE(pane_->waitFor("Quillet DOC's")) << pane_->screen();
  EXPECT_NE(pane_->screen().find("Tarvix User Manual"), std::string::npos);
  EXPECT_NE(pane_->screen().find("Press a key to continue,  Esc-Quit"), std::string::npos);

  pane_->keys("Enter");
  ASSERT_TRUE(pane_->waitFor("1) - View Manual on Screen")) << pane_->screen();
  pane_->keys("1");
  ASSERT_TRUE(pane_->waitFor("T A R V I X")) << pane_->screen();
  EXPECT_NE(pane_->screen().find("Page  1   of   17"), std::string::npos) << pane_->screen();
  EXPECT_NE(pane_->screen().find("╔════"), std::string::npos) << "box characters as the PC shows them";

  pane_->keys("F1");
  ASSERT_TRUE(pane_->waitFor("Enter Page Number:")) << pane_->screen();
  pane_->type("12");
  pane_->keys("Enter");
  ASSERT_TRUE(pane_->waitFor("THE VIEWER ROUTINE TxViewOvr AND TxViewOvrM")) << pane_->screen();
  EXPECT_NE(pane_->screen().find("Page  12  of   17"), std::string::npos) << pane_->screen();

  pane_->keys("Escape");
  ASSERT_TRUE(pane_->waitFor("2) - Print Manual")) << pane_->screen();
  pane_->keys("2");
  ASSERT_TRUE(pane_->waitFor("Device or File Name:")) << pane_->screen();
  pane_->type("out.txt");
  pane_->keys("Enter Enter");
  pane_->type("1 ");
  pane_->keys("Enter");
  pane_->type("3");
  pane_->keys("Enter");
  // The last field comes filled with the page count, 17 here; the blanks behind the 3 clear the
  // rest of it, so that the range is 3 to 3.
  pane_->type("3  ");
  pane_->keys("Enter");
  ASSERT_TRUE(pane_->waitFor("Press a key to continue")) << pane_->screen();
  pane_->keys("Space");
  ASSERT_TRUE(pane_->waitFor("Enter Selection:")) << pane_->screen();
  pane_->keys("3");
  ASSERT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();

  std::string printed = file("OUT.TXT");
  EXPECT_TRUE(printed.starts_with(" INSTALLING AND BUILDING WITH ./tx\r\n")) << printed.substr(0, 200);
  EXPECT_TRUE(printed.ends_with("   cd mybuild && ctest\r\n\f\r\n")) << printed.substr(printed.size() - 100);
  // The file ends in form feed, CR, LF, so a first form feed at size - 3 means that there is no
  // earlier one.
  EXPECT_EQ(printed.find('\f'), printed.size() - 3) << "one page, one form feed";
}

}  // namespace
