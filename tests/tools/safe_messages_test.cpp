// The tools' messages quote file names and words of their input: a control
// character among them reaches standard error shown as \xHH, never as itself.
#include <gtest/gtest.h>

#include "tests/tools/tool_fixture.hpp"

namespace txtest {
namespace {

class SafeMessages : public ToolTest {};

// Every byte a terminal could take for a command: C0 controls other than line
// end and tab, DEL, and C1 controls written in UTF-8.
bool HoldsTerminalCommands(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      return true;
    }
  }
  return false;
}

TEST_F(SafeMessages, ASourceWordIsShownWithItsControlsSpelledOut) {
  writeText("in.txh", "WINDOW 1 1 10 1\nSCREEN A\n\x1b]0;owned\x07\n");
  ToolRun run = txhc({path("in.txh"), path("out.hlp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, path("in.txh") + ":3: unknown directive \"\\x1B]0;owned\\x07\": expected SCREEN, WINDOW, "
                                      "BOX, COLORS, AUTOLINK or TEXT; text lines go between TEXT and END\n"
                                      "txhc: 1 error; nothing written\n");
}

TEST_F(SafeMessages, AC1ControlIsSpelledOutAndOtherCharactersPass) {
  // U+009B is a control sequence introducer; U+00A0 and U+00E9 are printable.
  writeText("in.txh", "WINDOW 1 1 30 1\nSCREEN A\n\xC2\x9B" "2J\xC2\xA0\xC3\xA9\n");
  ToolRun run = txhc({path("in.txh"), path("out.hlp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(HoldsTerminalCommands(run.err)) << run.err;
  EXPECT_NE(run.err.find("\\xC2\\x9B2J\xC2\xA0\xC3\xA9"), std::string::npos) << run.err;
}

TEST_F(SafeMessages, FileNamesInEveryToolsMessagesAreShownSafely) {
  const std::string name = path("in\x1b[2Jput");
  for (const ToolRun& run : {txhc({name, path("out.hlp")}), txbind({name, path("help.hlp"), path("out")}),
                             txmanual({name, path("manual.txt"), path("out")})}) {
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(HoldsTerminalCommands(run.err)) << run.err;
    EXPECT_NE(run.err.find("in\\x1B[2Jput"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace txtest
