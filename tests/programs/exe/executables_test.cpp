// The executables as delivered and as bound: their identity blocks, and the
// name field that the running program reads from its own file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpfile/program_identity.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/support/host_folder.hpp"
#include "tests/support/shell_command.hpp"

namespace {

struct Ran {
  int status = -1;
  std::string output;  // standard output and standard error
};

Ran RunIn(const std::string& folder, const std::string& command) {
  txtest::ShellRun run = txtest::RunShell("cd '" + folder + "' && " + command + " 2>&1");
  return {run.status, run.output};
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

helpfile::ProgramIdentity IdentityOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  helpfile::ProgramIdentity identity;
  EXPECT_EQ(helpfile::FindProgramIdentity(bytes, identity), helpfile::kIdentityFound) << path;
  return identity;
}

TEST(Executables, CarryTheirKindAndNameField) {
  helpfile::ProgramIdentity txexe = IdentityOf(TXEXE_PATH);
  EXPECT_EQ(kinds::KindOf(txexe), kinds::ProgramKind::kTxExe);
  EXPECT_EQ(txexe.nameField, "12345678.EXE");
  helpfile::ProgramIdentity txexem = IdentityOf(TXEXEM_PATH);
  EXPECT_EQ(kinds::KindOf(txexem), kinds::ProgramKind::kTxExeM);
  EXPECT_EQ(txexem.nameField, "12345678.EXE");
  helpfile::ProgramIdentity txlib = IdentityOf(TXLIB_PATH);
  EXPECT_EQ(kinds::KindOf(txlib), kinds::ProgramKind::kTxExeM);
  EXPECT_EQ(txlib.nameField, "TXLIB       ");
}

TEST(Executables, UnboundViewerSignsOnAndReportsMinusOne) {
  Ran ran = RunIn(FolderOf(TXEXE_PATH), "./txexe --keys ''");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.output,
            "Tarvix! EXE Viewer  Version 1.01  (/B = Mono)\n"
            "Written by the Tarvix developers; free to use and to pass on.\n"
            "\n"
            "Program terminated with error: -1 \n"
            "txexe: no help data bound: bind a help file into a copy with txbind (txbind --help)\n");
}

// A bound copy that a strip took the help data from says so; --help says
// what the program is, its DOS arguments and keys.
TEST(Executables, SayWhatToDoAndWhatTheyAre) {
  txtest::HostFolder folder;
  std::filesystem::copy_file(TXLIB_PATH, folder.path() / "mylib");
  ASSERT_EQ(std::system(("strip '" + (folder.path() / "mylib").string() + "'").c_str()), 0);
  Ran stripped = RunIn(folder.path().string(), "./mylib --keys ''");
  EXPECT_NE(stripped.output.find("Program terminated with error: -1 \n"
                                 "mylib: the help data bound to this program was removed (strip takes it): bind it "
                                 "again with txbind\n"),
            std::string::npos)
      << stripped.output;
  Ran help = RunIn(FolderOf(TXLIB_PATH), "./txlib --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.find("txlib: help bound into a copy of TXEXEM, the stand-alone help viewer (keyboard and "
                             "mouse).\n"),
            0u)
      << help.output;
  EXPECT_NE(help.output.find("DOS arguments: /B  monochrome colours."), std::string::npos);
  EXPECT_NE(help.output.find("--keys SCRIPT"), std::string::npos) << "the host options follow";
}

TEST(Executables, TheDemonstrationShowsItsContentsAndEndsOnEsc) {
  txtest::HostFolder elsewhere;
  Ran ran = RunIn(elsewhere.path().string(), "'" TXLIB_PATH "' --keys 'Esc' --dump -");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.output.find("error"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("cursor 3 1 0607"), std::string::npos) << ran.output;
}

// The host's hint line lives only in a terminal with a row to spare: a dump
// is the PC screen alone, 25 rows, whatever the run.
TEST(Executables, ADumpHoldsNoHintLine) {
  Ran ran = RunIn(FolderOf(TXLIB_PATH), "./txlib --keys '' --dump -");
  EXPECT_EQ(ran.status, 3);
  EXPECT_NE(ran.output.find("Tarvix Help  -  Contents"), std::string::npos) << ran.output;
  EXPECT_EQ(ran.output.find("Shift-Tab: links"), std::string::npos) << ran.output;
}

// DOS 2 tells no program path: the bound copy opens the file its name field
// names ("TXLIB"), in the current directory (the Linux one, drive C:).
TEST(Executables, UnderDos2TheNameFieldFindsTheFileInTheCurrentDirectory) {
  Ran there = RunIn(FolderOf(TXLIB_PATH), "./txlib --dos-version 2 --keys '' --dump -");
  EXPECT_EQ(there.status, 3) << there.output;  // still viewing when the script ended
  EXPECT_NE(there.output.find("Tarvix Help  -  Contents"), std::string::npos) << there.output;

  txtest::HostFolder elsewhere;
  Ran away = RunIn(elsewhere.path().string(), "'" TXLIB_PATH "' --dos-version 2 --keys ''");
  EXPECT_EQ(away.status, 0);
  EXPECT_NE(away.output.find("Program terminated with error: 53 \n"), std::string::npos) << away.output;
}

}  // namespace
