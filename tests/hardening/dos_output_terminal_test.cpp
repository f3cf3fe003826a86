// DOS standard output reaching a real terminal: files TYPEd at the DOS
// prompt in a tmux pane hold escape sequences and many lines. What the pane
// gets once the prompt ends is text: its title, cursor and mouse modes stay
// as they were, and a long output is cut to its last part with a line that
// says so. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;

class DosOutputInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    folder_ = fs::temp_directory_path() / ("dos_output_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    pane_.reset();
    fs::remove_all(folder_);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // Runs the DOS prompt in the folder, until it shows.
  void startThePrompt() {
    pane_.emplace("dos_output", txtest::PaneProgram{.before = "cd " + folder_.string() + " && ",
                                                    .locale = "LANG=C.UTF-8",
                                                    .commandLine = TX_TXDOS_PATH});
    ASSERT_TRUE(pane_->waitFor("C:\\>")) << pane_->screen();
  }
  // Runs the DOS prompt in the folder, types the command there and then EXIT.
  void typeAtThePrompt(const std::string& command) {
    startThePrompt();
    if (HasFatalFailure()) return;
    // A few keys at a time: the BIOS keeps only 15 keys that wait.
    for (size_t at = 0; at < command.size(); at += 8) {
      pane_->type(command.substr(at, 8));
      ASSERT_TRUE(pane_->waitFor("C:\\>" + command.substr(0, at + 8))) << pane_->screen();
    }
    pane_->keys("Enter");
    pane_->type("EXIT");
    pane_->keys("Enter");
    ASSERT_TRUE(pane_->waitFor("EXIT=0")) << pane_->screen();
  }
  // The pane's whole history and screen.
  std::string everything() const { return pane_->tmux("capture-pane -p -S - -t pane"); }

  fs::path folder_;
  std::optional<txtest::TmuxPane> pane_;
};

TEST_F(DosOutputInTmux, EscapeSequencesInAFileNeitherRetitleNorChangeTheTerminal) {
  write("HOSTILE.TXT", "before\x1B]2;PWNED\x07\x1B[?25l\x1B[?1000h\x1B[?1049h after\r\n");
  typeAtThePrompt("TYPE HOSTILE.TXT");
  EXPECT_NE(pane_->format("#{pane_title}"), "PWNED\n");
  EXPECT_EQ(pane_->format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0\n");
  EXPECT_NE(pane_->screen().find("before←]2;PWNED•←[?25l←[?1000h←[?1049h after"), std::string::npos)
      << pane_->screen();
}

TEST_F(DosOutputInTmux, ALongOutputIsCutToItsLastPartWithALineSayingSo) {
  // 1500 lines of 79 characters: 121,500 bytes, of which the last 64 KiB
  // (some 800 lines) fit in the pane's history of 2000 lines.
  std::string lines;
  for (int n = 1; n <= 1500; ++n) lines += "line " + std::to_string(100000 + n) + std::string(68, '.') + "\r\n";
  write("LONG.TXT", lines);
  typeAtThePrompt("TYPE LONG.TXT");
  std::string seen = everything();
  EXPECT_NE(seen.find(" bytes of earlier output left out]"), std::string::npos) << seen.substr(0, 400);
  EXPECT_EQ(seen.find("line 100001 "), std::string::npos) << "the first lines are left out";
  EXPECT_NE(seen.find("line 101500" + std::string(68, '.') + "\n\nC:\\>EXIT"), std::string::npos) << seen.substr(seen.size() - 400);
}

// Ctrl-C ends the run as EXIT would, but for the status: the terminal given
// back and the output kept so far written behind it, the reason on a line
// of its own.
TEST_F(DosOutputInTmux, CtrlCEndsTheRunAndTheOutputSoFarIsStillWritten) {
  startThePrompt();
  if (HasFatalFailure()) return;
  pane_->type("ECHO kept");
  ASSERT_TRUE(pane_->waitFor("C:\\>ECHO kept")) << pane_->screen();
  pane_->keys("Enter");
  ASSERT_TRUE(pane_->waitFor("kept\n\nC:\\>")) << pane_->screen();
  pane_->keys("C-c");
  ASSERT_TRUE(pane_->waitFor("EXIT=1")) << pane_->screen();
  EXPECT_NE(everything().find("C:\\>ECHO kept\nkept\n\nC:\\>\ntxdos: ended by Ctrl-C (SIGINT)\nEXIT=1"),
            std::string::npos)
      << everything();
  EXPECT_EQ(pane_->format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0\n");
}

}  // namespace
