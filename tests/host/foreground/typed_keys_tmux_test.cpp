// Keys as the terminal sent them: a child that records its raw input gets
// the same bytes under --run as run directly in the same kind of pane, for
// the editing keys with every modifier, the function keys, the keypad,
// Alt and Ctrl with characters, UTF-8 text and bracketed paste; and keys
// typed ahead faster than a program reads them all arrive, in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;

struct KeysCase {
  const char* name;
  const char* keys;   // by tmux's names, sent in one go
  const char* text;   // then sent as it stands
  bool paste;         // then pasted, the child having asked for bracketed paste
  const char* asks = "";  // the recorder's option: the modes it asks for
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class TypedKeys : public testing::TestWithParam<KeysCase> {
 protected:
  void SetUp() override {
    if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
    folder_ = fs::temp_directory_path() / ("tx_typed_keys_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // What the recorder read, run by the command line given.
  std::string Recorded(const std::string& commandLine, const std::string& file) const {
    const KeysCase& c = GetParam();
    txtest::TmuxPane pane("typed_keys_tests",
                          {.before = "cd '" + folder_.string() + "' && ", .locale = "LANG=C.UTF-8", .commandLine = commandLine});
    EXPECT_TRUE(pane.waitFor("READY")) << pane.screen();
    if (*c.keys) pane.keys(c.keys);
    if (*c.text) pane.type(c.text);
    if (c.paste) {
      pane.tmux("set-buffer -b typed 'pasted é line'");
      pane.tmux("paste-buffer -p -b typed -t pane");
    }
    pane.type("@@END");
    for (int i = 0; i < 100 && !fs::exists(folder_ / file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(folder_ / file)) << pane.screen();
    std::ifstream in(folder_ / file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path folder_;
};

// Control bytes as \ooo so that a failure shows them.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    }
  }
  return out;
}

TEST_P(TypedKeys, ReachTheChildAsTheTerminalSentThem) {
  const KeysCase& c = GetParam();
  std::string recorder = std::string(TX_RECORDER) + " %s" + (c.paste ? " --paste" : "") + (*c.asks ? " " : "") + c.asks;
  auto withFile = [&](const char* file) {
    std::string line = recorder;
    return line.replace(line.find("%s"), 2, file);
  };
  std::string direct = Recorded(withFile("direct.bin"), "direct.bin");
  ASSERT_FALSE(direct.empty());
  std::string underRun = Recorded(std::string(TX_BIN_DIR) + "/demohlp --run '" + withFile("run.bin") + "'", "run.bin");
  EXPECT_EQ(Visible(underRun), Visible(direct));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedKeys,
    testing::Values(
        KeysCase{"EditingKeys", "Up Down Left Right Home End PPage NPage IC DC", "", false},
        KeysCase{"EditingKeysWithShift", "S-Up S-Down S-Left S-Right S-Home S-End S-PPage S-NPage S-IC S-DC", "", false},
        KeysCase{"EditingKeysWithAlt", "M-Up M-Right M-Home M-End M-PPage M-NPage M-IC M-DC", "", false},
        KeysCase{"EditingKeysWithCtrl", "C-Up C-Left C-Home C-End C-PPage C-NPage C-IC C-DC C-S-Up C-M-Right", "", false},
        KeysCase{"FunctionKeys", "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12", "", false},
        KeysCase{"FunctionKeysWithModifiers", "S-F1 C-F2 M-F3 C-S-F5 C-S-F12 M-S-F4 C-F12 C-M-F7", "", false},
        KeysCase{"Keypad", "KP0 KP1 KP5 KP9 KP/ KP* KP- KP+ KP. KPEnter", "", false},
        KeysCase{"CursorKeysInApplicationMode", "Up Left Home End S-Up C-Right", "", false, "--application"},
        KeysCase{"KeypadInApplicationMode", "KP0 KP5 KP/ KP* KP- KP+ KP. KPEnter", "", false, "--application"},
        KeysCase{"AltAndCtrlWithCharacters", "M-A M-a 'M-<' 'M->' M-1 C-h C-a C-c C-z C-Space C-_ Tab BTab Enter BSpace Escape",
                 "", false},
        KeysCase{"Utf8Text", "", "é€中 ñ and ü", false},
        KeysCase{"BracketedPaste", "a", "", true}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

// A burst typed ahead into `cat > FILE`, far more than the BIOS buffer
// holds: every character is in the file, in order.
TEST(TypedKeysBurst, TenThousandCharactersArriveWhole) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  fs::path folder = fs::temp_directory_path() / ("tx_typed_burst_" + std::to_string(getpid()));
  fs::create_directories(folder);
  txtest::TmuxPane pane("typed_keys_tests", {.before = "cd '" + folder.string() + "' && ",
                                             .locale = "LANG=C.UTF-8",
                                             .commandLine = TX_BIN_DIR "/demohlp --run 'stty -echo; echo READY; cat > fast.txt'"});
  ASSERT_TRUE(pane.waitFor("READY")) << pane.screen();
  std::string expected;
  for (int line = 0; line < 100; ++line) {
    std::string text = std::to_string(line);
    text += std::string(99 - text.size(), static_cast<char>('a' + line % 26));
    expected += text + "\n";
    pane.type(text);
    pane.keys("Enter");
  }
  pane.keys("C-d");
  ASSERT_TRUE(pane.waitFor("EXIT=0")) << pane.screen();
  std::ifstream in(folder / "fast.txt", std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str().size(), 10000u);
  EXPECT_EQ(got.str(), expected);
  fs::remove_all(folder);
}

// A DOS program gets keys typed ahead whole too: a line four times what the
// BIOS buffer holds, typed in one go at the DOS prompt.
TEST(TypedKeysBurst, ALineTypedInOneGoAtTheDosPromptArrivesWhole) {
  if (!txtest::TmuxPane::installed()) FAIL() << "tmux is not installed (./tx installs it)";
  txtest::TmuxPane pane("typed_keys_tests", {.locale = "LANG=C.UTF-8", .commandLine = TX_BIN_DIR "/txdos"});
  ASSERT_TRUE(pane.waitFor("C:\\>")) << pane.screen();
  std::string word;
  for (int i = 0; i < 60; ++i) word += static_cast<char>('a' + i % 26);
  pane.type("LINUX echo " + word + "\r");
  EXPECT_TRUE(pane.waitFor(word + "\n\nC:\\>")) << pane.screen();  // what the Linux program wrote
}

}  // namespace
