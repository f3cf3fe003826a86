// Batch files, the environment, the search path and redirection at the
// prompt, as the user sees them on standard output and in the files left.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/programs/prompt/prompt_fixture.hpp"

namespace txdostest {
namespace {

namespace fs = std::filesystem;

// Writes batch files to drive C:, types commands through a key script and compares the standard
// output that Run returns, or the files left on the drive. The files must be there before Run,
// which plays the whole script in one go. Besides the output, a run leaves exitCode, and waiting,
// which is set when the script was used up before the prompt ended. A test that needs a second run
// calls Boot first, to start from a fresh machine.
class BatchFiles : public Prompt {
 protected:
  void Put(const std::string& name, const std::string& text) {
    driveC.write(name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }
  std::string OnC(const std::string& name) const {
    std::ifstream in(driveC.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// With echo on, a command that prints is followed by a blank line. REM is shown but adds none, the
// label leaves no trace, and the @ hides only the command, not its output.
TEST_F(BatchFiles, EchoOnShowsEachCommandBehindThePromptAndAtSignsHideOne) {
  Put("SHOW.BAT", "echo one\r\n@echo two\r\nrem not shown\r\n:label\r\n");
  std::string out = Run(Typed("show") + Typed("exit"));
  EXPECT_EQ(out,
            "C:\\>show\r\n\r\n"
            "C:\\>echo one\r\none\r\n\r\n"
            "two\r\n\r\n"
            "C:\\>rem not shown\r\n"
            "C:\\>exit\r\n");
}

// With echo off both the prompt and the blank line after a command go; the typed keys still show.
// The blank line is back as soon as echo on has run.
TEST_F(BatchFiles, EchoOffHidesThePromptUntilEchoOn) {
  std::string out = Run(Typed("echo off") + Typed("echo") + Typed("echo on") + Typed("exit"));
  EXPECT_EQ(out, "C:\\>echo off\r\necho\r\nECHO is off\r\necho on\r\n\r\nC:\\>exit\r\n");
}

TEST_F(BatchFiles, GotoAMissingLabelEndsTheBatchFile) {
  Put("JUMP.BAT", "@echo off\r\ngoto nowhere\r\necho not reached\r\n");
  std::string out = Run(Typed("jump") + Typed("echo on") + Typed("exit"));
  EXPECT_NE(out.find("Label not found\r\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("not reached"), std::string::npos) << out;
}

TEST_F(BatchFiles, ALoopRunsUntilCtrlCAndAsAWaitingProgramEndsAHeadlessRun) {
  Put("LOOP.BAT", "@echo off\r\n:again\r\ngoto again\r\n");
  // The loop asks for no key, so the script lets five ticks pass before Ctrl-C breaks in; the
  // typed commands after it show that the prompt is usable again.
  std::string out = Run(Typed("loop") + " tick:5 C-c " + Typed("echo on") + Typed("exit"));
  EXPECT_NE(out.find("^C\r\n"), std::string::npos) << out;
  EXPECT_EQ(exitCode, 0);
  Boot({});
  Run(Typed("loop"));
  EXPECT_TRUE(waiting.has_value());  // the script used up: the run ends
}

TEST_F(BatchFiles, PauseWaitsForAKey) {
  Put("WAIT.BAT", "@pause\r\n@echo went on\r\n");
  // The x answers PAUSE and is not shown: the message's line end and the blank line follow each
  // other directly.
  std::string out = Run(Typed("wait") + " x " + Typed("exit"));
  EXPECT_NE(out.find("Press any key to continue . . .\r\n\r\nwent on\r\n"), std::string::npos) << out;
  Boot({});
  Run(Typed("wait"));
  EXPECT_TRUE(waiting.has_value());  // no key: it still waits
}

TEST_F(BatchFiles, VariablesArePutInOnlyInBatchFiles) {
  Put("VARS.BAT", "@echo %NAME% %UNSET%!\r\n");
  std::string out = Run(Typed("set name=value") + Typed("echo %NAME%") + Typed("vars") + Typed("set") +
                        Typed("set name=") + Typed("set") + Typed("set novalue") + Typed("exit"));
  EXPECT_NE(out.find("C:\\>echo %NAME%\r\n%NAME%\r\n"), std::string::npos) << out;
  // From %NAME% %UNSET%! the batch file makes "value !": an unset variable becomes nothing, and
  // the blank between the two stays.
  EXPECT_NE(out.find("value !\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("PATH=C:\\\r\nNAME=value\r\n"), std::string::npos) << out;
  size_t removed = out.find("C:\\>set name=\r\n");
  ASSERT_NE(removed, std::string::npos) << out;
  // The 15 skips the command line just found: 4 characters of prompt, 9 of command, CR and LF.
  // Only the listing after the removal is searched, as the earlier one rightly holds NAME=.
  EXPECT_EQ(out.find("NAME=", removed + 15), std::string::npos) << out;
  EXPECT_NE(out.find("C:\\>set novalue\r\nSyntax error\r\n"), std::string::npos) << out;
}

TEST_F(BatchFiles, TheEnvironmentHasAKilobyteOfRoom) {
  // An entry takes 103 bytes: name, equals sign, 100 characters and the closing zero. Nine take
  // 927 and still fit beside PATH; ten would take 1030, more than 1024 even without PATH.
  std::string out = Run(Typed("set a=" + std::string(100, 'x')) + Typed("set b=" + std::string(100, 'x')) +
                        Typed("set c=" + std::string(100, 'x')) + Typed("set d=" + std::string(100, 'x')) +
                        Typed("set e=" + std::string(100, 'x')) + Typed("set f=" + std::string(100, 'x')) +
                        Typed("set g=" + std::string(100, 'x')) + Typed("set h=" + std::string(100, 'x')) +
                        Typed("set i=" + std::string(100, 'x')) + Typed("set j=" + std::string(100, 'x')) +
                        Typed("exit"));
  EXPECT_NE(out.find("C:\\>set j=" + std::string(100, 'x') + "\r\nOut of environment space\r\n"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("C:\\>set i=" + std::string(100, 'x') + "\r\nOut of"), std::string::npos) << out;
}

TEST_F(BatchFiles, PathIsSearchedAfterTheCurrentFolder) {
  Put("TOOLS/SAY.BAT", "@echo said %1\r\n");
  std::string out = Run(Typed("say a") + Typed("path c:\\tools") + Typed("path") + Typed("say b") + Typed("path ;") +
                        Typed("path") + Typed("exit"));
  EXPECT_NE(out.find("C:\\>say a\r\nBad command or file name\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("PATH=C:\\TOOLS\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("said b\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("No Path\r\n"), std::string::npos) << out;
}

TEST_F(BatchFiles, RedirectionSendsInternalCommandsToFilesAndPipesLeaveNoFile) {
  Put("A.TXT", "alpha\r\n");
  std::string out = Run(Typed("echo one>out.txt") + Typed("echo two >> out.txt") + Typed("type a.txt | type") +
                        Typed("type nope.txt > err.txt") + Typed("echo x < nope.txt") + Typed("exit"));
  // The blank before >> belongs to the echoed text, hence "two " with its blank; >> adds to the
  // file that > made.
  EXPECT_EQ(OnC("OUT.TXT"), "one\r\ntwo \r\n");
  EXPECT_EQ(OnC("ERR.TXT"), "File not found - NOPE.TXT\r\n");
  EXPECT_NE(out.find("C:\\>echo x < nope.txt\r\nFile not found\r\n"), std::string::npos) << out;
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(driveC.path())) left.push_back(e.path().filename());
  // The order of a directory_iterator is unspecified, so the names are sorted before the
  // comparison. The exact list also shows that the pipe left nothing and that < did not create
  // NOPE.TXT.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"A.TXT", "ERR.TXT", "OUT.TXT"}));
}

TEST_F(BatchFiles, ALinuxCommandKeepsItsOwnRedirection) {
  Put("LINE.BAT", "LINUX echo hi > made.txt\r\n");
  std::string out = Run(Typed("line") + Typed("exit"));
  EXPECT_NE(out.find("LINUX echo hi > made.txt\r\n"), std::string::npos) << out;
  // No host command is registered in this test, so only the prompt's own redirection could have
  // made the file.
  EXPECT_FALSE(fs::exists(driveC.path() / "MADE.TXT"));  // not a DOS redirection
}

}  // namespace
}  // namespace txdostest
