// Keys as xterm sends them: in an xterm on a virtual X display (Xvfb),
// keys pressed through xdotool reach a child that records its raw input
// with the same bytes under --run as run directly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool WaitForFile(const fs::path& file) {
  for (int i = 0; i < 100 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return fs::exists(file);
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A display of its own for the test, gone with the object.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const fs::path& folder) : folder_(folder) {
    display_ = ":" + std::to_string(300 + getpid() % 600);
    std::system(("Xvfb " + display_ + " -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 & echo $! >'" +
                 (folder_ / "xvfb.pid").string() + "'")
                    .c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ~VirtualDisplay() {
    std::string pid = Read(folder_ / "xvfb.pid");
    if (!pid.empty()) std::system(("kill " + pid).c_str());
  }
  // A command run with this display.
  std::string run(const std::string& command) const { return "export DISPLAY=" + display_ + "; " + command; }

 private:
  fs::path folder_;
  std::string display_;
};

class XtermKeys : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* p : {"Xvfb", "xterm", "xdotool"})
      if (!Installed(p)) FAIL() << p << " is not installed (./tx installs it)";
    folder_ = fs::temp_directory_path() / ("tx_xterm_keys_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // What the recorder read in an xterm, run by the command line given, of
  // the keys pressed and the text typed.
  std::string Recorded(const VirtualDisplay& x, const std::string& commandLine, const std::string& file,
                       const std::string& keys, const std::string& text) const {
    fs::path out = folder_ / file;
    std::string shell = "cd '" + folder_.string() + "' && LANG=C.UTF-8 TERM=xterm-256color " + commandLine;
    std::system(x.run("xterm -geometry 80x25 -e sh -c \"" + shell + "\" >/dev/null 2>&1 &").c_str());
    if (!WaitForFile(out.string() + ".ready")) return "<not ready>";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Pressed as a person presses them (XTEST), into the xterm given the focus.
    std::string typed = "xdotool key " + keys + (text.empty() ? "" : "; xdotool type --delay 100 '" + text + "'");
    std::system(x.run("w=$(xdotool search --sync --class xterm | head -1); xdotool windowfocus --sync $w; " + typed +
                      "; xdotool type @@END")
                    .c_str());
    if (!WaitForFile(out)) return "<no file>";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the xterm goes
    return Read(out);
  }

  fs::path folder_;
};

// Control bytes as \ooo so that a failure shows them.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "\\%03o", c);
    out += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string(octal);
  }
  return out;
}

TEST_F(XtermKeys, ReachTheChildAsXtermSentThem) {
  const std::string keys =
      "Up shift+Right ctrl+Left alt+Down shift+Home ctrl+End shift+Prior ctrl+Next ctrl+Insert ctrl+Delete "
      "alt+Delete F1 F2 F5 F11 F12 shift+F1 ctrl+F5 ctrl+shift+F5 alt+F3 ctrl+shift+F12 KP_1 KP_Add KP_Enter "
      "alt+a alt+A ctrl+h ctrl+a ctrl+c Tab ISO_Left_Tab Escape BackSpace Return";
  const std::string text = "é€中 ü";
  VirtualDisplay x(folder_);
  const std::string recorder = TX_RECORDER;
  std::string direct = Recorded(x, recorder + " direct.bin", "direct.bin", keys, text);
  ASSERT_GT(direct.size(), 50u) << Visible(direct);
  std::string underRun =
      Recorded(x, std::string(TX_BIN_DIR) + "/demohlp --run '" + recorder + " run.bin'", "run.bin", keys, text);
  EXPECT_EQ(Visible(underRun), Visible(direct));
}

}  // namespace
