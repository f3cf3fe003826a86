// A terminal that tells Esc apart when asked (the kitty keyboard protocol):
// the host asks whether it has the mode, uses it only where the terminal
// answered and only while a program of the PC reads the keys, takes Esc as
// CSI 27 u at once and gives the mode back. A Linux program's keys stay in
// the terminal's usual mode while its screen is its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/pty_session.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* kQuestion = "\033[?u";
constexpr const char* kAskedFor = "\033[>1u";
constexpr const char* kGivenBack = "\033[<u";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(KittyKeyboard, EscIsToldApartWhereTheTerminalAnswers) {
  txbench::PtySession session({TX_TXLIB_PATH}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(session.ok());
  txbench::Clock::time_point last;
  ASSERT_TRUE(session.waitForFrame("Esc leaves.", 10s, last));
  ASSERT_EQ(Count(session.received(), kQuestion), 1u);
  EXPECT_EQ(Count(session.received(), kAskedFor), 0u);  // not before the answer
  session.keyAndCount("\033[?0u", 2s);
  EXPECT_EQ(Count(session.received(), kAskedFor), 1u);
  session.keyAndCount("\033[27u", 5s);  // Esc: the viewer leaves
  session.drain(500ms);
  EXPECT_EQ(Count(session.received(), kGivenBack), 1u);
  EXPECT_GT(session.received().rfind(kGivenBack), session.received().rfind(kAskedFor));
}

// Ctrl-C in the mode's form is still the host's Ctrl-C: it ends the run.
TEST(KittyKeyboard, CtrlCStillEndsTheRun) {
  txbench::PtySession session({TX_TXLIB_PATH}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(session.ok());
  txbench::Clock::time_point last;
  ASSERT_TRUE(session.waitForFrame("Esc leaves.", 10s, last));
  session.keyAndCount("\033[?0u", 2s);
  ASSERT_EQ(Count(session.received(), kAskedFor), 1u);
  session.keyAndCount("\033[99;5u", 5s);
  session.drain(500ms);
  EXPECT_NE(session.received().find("ended by Ctrl-C (SIGINT)"), std::string::npos) << session.received();
  EXPECT_EQ(Count(session.received(), kGivenBack), 1u);
}

TEST(KittyKeyboard, NotAskedForWhereTheTerminalDoesNotAnswer) {
  txbench::PtySession session({TX_TXLIB_PATH}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(session.ok());
  txbench::Clock::time_point last;
  ASSERT_TRUE(session.waitForFrame("Esc leaves.", 10s, last));
  session.keyAndCount("\t", 2s);
  session.keyAndCount("\033", 5s);
  session.drain(500ms);
  EXPECT_EQ(Count(session.received(), kAskedFor), 0u);
  EXPECT_EQ(Count(session.received(), kGivenBack), 0u);
}

// Over a Linux program: asked for only while the pop-up is up; a key in the
// mode's form that comes after it (typed ahead as the pop-up went) reaches
// the child as the terminal sends it in its usual mode.
TEST(KittyKeyboard, OnlyWhileAPopUpReadsTheKeysOfALinuxProgram) {
  txbench::PtySession session({TX_BIN_DIR "/demohlp", "--run", "stty raw -echo; od -An -c"},
                              std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(session.ok());
  txbench::Clock::time_point last;
  ASSERT_TRUE(session.waitForFrame("", 10s, last));
  session.keyAndCount("\033[?0u", 2s);
  EXPECT_EQ(Count(session.received(), kAskedFor), 0u);
  session.keyAndCount("\033[1;6P", 5s);  // the hot key
  ASSERT_TRUE(session.screen().shows("Tarvix Help"));
  EXPECT_EQ(Count(session.received(), kAskedFor), 1u);
  txbench::Clock::duration took{};
  ASSERT_TRUE(session.keyUntilGone("\033[27u", "Tarvix Help", 5s, took));
  session.drain(300ms);
  EXPECT_EQ(Count(session.received(), kGivenBack), 1u);
  // Alt-x and Ctrl-a as the mode sends them, then 16 bytes for od's line.
  session.keyAndCount("\033[120;3u\033[97;5uabcdefghijklm", 5s);
  EXPECT_TRUE(session.screen().shows("033   x 001   a   b   c")) << session.received();
}

}  // namespace
