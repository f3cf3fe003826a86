// A program reaches the open and create functions of DOS 3 and later
// through INT 21h (their cases are in the file system's tests).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dos_fixture.hpp"

namespace {

namespace fs = std::filesystem;

using dostest::DosMachine;
using dostest::program;
using pc::Machine;
using pc::ProcessInfo;
using pc::Regs;

// Runs a program that calls INT 21h functions 6Ch, 5Bh and 5Ah on a host folder mounted as drive
// C. The program puts its path strings into its own data segment, keeps the returned registers in
// variables of the test, and ends without closing a handle. The checks follow after the run, on
// the registers, on the host folder and on the count of open files.
std::string textAt(const pc::Memory& mem, uint16_t seg, uint16_t off) {
  std::string s;
  for (uint8_t c; (c = mem.read8(seg, off)) != 0; ++off) s.push_back(static_cast<char>(c));
  return s;
}

void putText(pc::Memory& mem, uint16_t seg, uint16_t off, const std::string& text) {
  for (char c : text) mem.write8(seg, off++, static_cast<uint8_t>(c));
  mem.write8(seg, off, 0);
}

TEST(OpenFunctions, ExtendedOpenCreateNewAndCreateTemporaryAreInt21hFunctions) {
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("tx-openfunctions-" + std::to_string(::getpid()));
  fs::create_directories(root);
  DosMachine d;
  ASSERT_EQ(d.dos().mount('C', root), 0);
  Regs created, exists, temporary;
  std::string temporaryName;
  d.dos().run(program("T", [&](Machine& m, const ProcessInfo& p) {
                pc::Memory& mem = m.memory();
                putText(mem, p.dataSeg, 0, "C:\\NEW.TXT");
                // Function 5Ah appends the name it makes to this path in place, so the string
                // needs free bytes behind it.
                putText(mem, p.dataSeg, 0x20, "C:\\");
                created.ax = 0x6C00;
                // Read and write access. The path is taken from DS:SI here, and SI keeps its
                // initial 0, where NEW.TXT was put.
                created.setBl(2);
                created.setDl(0x10);  // fail if there, create if missing
                created.ds = p.dataSeg;
                m.interrupt(0x21, created);
                exists.ax = 0x5B00;
                exists.ds = p.dataSeg;
                m.interrupt(0x21, exists);
                temporary.ax = 0x5A00;
                temporary.ds = p.dataSeg;
                temporary.dx = 0x20;
                m.interrupt(0x21, temporary);
                temporaryName = textAt(mem, p.dataSeg, 0x20);
                return 0;
              }),
              "C:\\T.EXE", "");
  EXPECT_FALSE(created.carry);
  EXPECT_EQ(created.cx, 2);  // created
  EXPECT_TRUE(exists.carry);
  EXPECT_EQ(exists.ax, 0x50);  // file exists
  EXPECT_FALSE(temporary.carry);
  // Three characters of "C:\" plus a generated name of eight without extension.
  ASSERT_EQ(temporaryName.size(), 11u);
  EXPECT_TRUE(fs::exists(root / "NEW.TXT"));
  EXPECT_TRUE(fs::exists(root / temporaryName.substr(3)));
  EXPECT_EQ(d.dos().openFiles(), 0);  // the program's end closed them
  fs::remove_all(root);
}

}  // namespace
