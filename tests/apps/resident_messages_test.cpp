// The resident viewers' executables after a start-up that installs nothing:
// the DOS messages exactly as the program writes them, then one plain line
// on standard error saying what to do.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "tests/support/shell_command.hpp"

namespace {

namespace fs = std::filesystem;

// Only the viewer built as DEMOHLP_PATH signs on with this text; the TXTSR_PATH case below spells
// out its own, which lacks the (M).
constexpr const char* kSignOnM =
    "Tarvix! TSR (M)Viewer  Version 1.00  (/B = Mono  /U = Uninstall)\n"
    "Written by the Tarvix developers; free to use and to pass on.\n";
constexpr const char* kNotInstalled = "No usable help data in this program file - not installed\n";

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test a randomly named folder of its own, which holds the program copies and the
// captured standard error and goes away with the test.
class ResidentMessages : public testing::Test {
 protected:
  ResidentMessages() {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("tx-resident-" + std::to_string(random()));
    fs::create_directories(folder_ / "elsewhere");
  }
  ~ResidentMessages() override { fs::remove_all(folder_); }

  // Runs the command in the folder (or one of its folders) headless with an
  // empty script.
  Ran run(const std::string& command, const std::string& in = "") {
    // Standard error goes to a file so that it can be compared apart from standard output. The
    // path starts from folder_, so the file lies in the same place whichever folder the command
    // runs in.
    fs::path err = folder_ / "stderr.txt";
    std::string line = "cd '" + (folder_ / in).string() + "' && " + command + " --keys '' 2>'" + err.string() + "'";
    txtest::ShellRun shell = txtest::RunShell(line);
    Ran ran;
    ran.status = shell.status;
    ran.out = shell.output;
    std::ifstream text(err);
    ran.err.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
    return ran;
  }
  // Returns the full path of the copy. The name must be new in the folder, since copy_file throws
  // when the target exists.
  std::string copy(const std::string& from, const std::string& name) {
    fs::copy_file(from, folder_ / name);
    return (folder_ / name).string();
  }

  fs::path folder_;
};

// A copy whose help data lost its header: the trailer still points at it.
void DamageHeader(const std::string& path) {
  // Opening for both reading and writing keeps the contents; writing alone would empty the file.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // The position of the header is taken from the third byte of the file's last 52 on.
  file.seekg(-52 + 2, std::ios::end);
  unsigned char position[4] = {};
  file.read(reinterpret_cast<char*>(position), 4);
  // Four bytes, lowest first: 00 20 01 00 give 12000h. They are read as unsigned char so that none
  // is sign-extended.
  long header = position[0] | position[1] << 8 | position[2] << 16 | static_cast<long>(position[3]) << 24;
  file.seekp(header + 48);
  // The length is given because the text would otherwise end at its first NUL and write nothing.
  file.write("\0\0", 2);  // the magic FCFDh gone
}

TEST_F(ResidentMessages, AStartUpThatInstallsNothingSaysWhatToDo) {
  std::string stripped = copy(DEMOHLP_PATH, "stripped");
  // The strip tool drops what is appended behind the executable's own sections, and the help data
  // with it. Were it to fail, the copy would still install, so the test stops here.
  ASSERT_EQ(std::system(("strip '" + stripped + "'").c_str()), 0);
  DamageHeader(copy(DEMOHLP_PATH, "damaged"));

  struct Case {
    const char* what;
    std::string command;
    std::string in;  // the folder it runs in
    std::string out;
    std::string err;
  };
  // The cases differ in why nothing is installed. The first four print the sign-on and the same
  // DOS message, so only standard error tells them apart; /U prints nothing on standard output.
  const Case cases[] = {
      {"delivered, nothing bound", "'" TXTSR_PATH "'", "",
       "Tarvix! TSR Viewer  Version 1.00  (/B = Mono  /U = Uninstall)\n"
       "Written by the Tarvix developers; free to use and to pass on.\n" +
           std::string(kNotInstalled),
       "txtsr: no help data bound: bind a help file into a copy with txbind (txbind --help)\n"},
      {"a bound copy stripped", "./stripped", "", kSignOnM + std::string(kNotInstalled),
       "stripped: the help data bound to this program was removed (strip takes it): bind it again with txbind\n"},
      {"a bound copy damaged", "./damaged", "", kSignOnM + std::string(kNotInstalled),
       "damaged: the help data bound to this program is damaged: bind the help file into the viewer again with "
       "txbind\n"},
      {"DOS 2, run from another folder", "'" DEMOHLP_PATH "' --dos-version 2", "elsewhere",
       kSignOnM + std::string(kNotInstalled),
       "demohlp: the program file was not found: under DOS 2 run it from its own folder, by its own name\n"},
      {"/U with no copy resident", "'" DEMOHLP_PATH "' /U", "", "",
       "demohlp: no resident copy to remove: each run is a PC of its own, so /U removes a copy at the DOS prompt "
       "of the run that made it resident\n"},
  };
  for (const Case& c : cases) {
    Ran ran = run(c.command, c.in);
    // Nothing stays resident, so no DOS prompt is left waiting and the run ends with 0, unlike the
    // 3 of an installed viewer.
    EXPECT_EQ(ran.status, 0) << c.what;
    EXPECT_EQ(ran.out, c.out) << c.what;
    EXPECT_EQ(ran.err, c.err) << c.what;
  }
}

// Standard error is searched for telling words and not compared whole: the messages about missing,
// stripped or damaged help data name txbind, and the one for /U speaks of a resident copy.
TEST_F(ResidentMessages, AnInstalledViewerHasNothingToAdd) {
  Ran ran = run("'" DEMOHLP_PATH "'");
  EXPECT_EQ(ran.status, 3) << "the DOS prompt waits when the script ends";
  EXPECT_NE(ran.out.find("Press Ctrl-LeftShift-F1 to activate\n"), std::string::npos) << ran.out;
  EXPECT_EQ(ran.err.find("txbind"), std::string::npos) << ran.err;
  EXPECT_EQ(ran.err.find("resident copy"), std::string::npos) << ran.err;
}

}  // namespace
