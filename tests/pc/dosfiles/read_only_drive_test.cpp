// A drive mounted read-only: every change is refused with access denied,
// never a critical error; its files open in any mode, for reading only, so
// that a program opening its own file for reading and writing still runs.
#include <functional>

#include "dos_files_fixture.hpp"

namespace dosfiles {
namespace {

constexpr uint16_t kDone = 0;

class ReadOnlyDrive : public DosFiles {
 public:
  using DosFiles::attributes;
  using DosFiles::create;
  using DosFiles::open;
  using DosFiles::read;
  using DosFiles::remove;
  using DosFiles::rename;
  using DosFiles::write;

 protected:
  ReadOnlyDrive() {
    hostWrite("programs/txlib", "program");
    hostWrite("programs/SUB/help.hlp", "help");
    files.mount('T', root / "programs", pc::DriveAccess::ReadOnly);
  }
};

struct Refusal {
  const char* what;
  std::function<pc::Regs(ReadOnlyDrive&)> call;
  uint16_t error;  // kDone: the call succeeds
};

class ReadOnlyDriveCalls : public ReadOnlyDrive, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReadOnlyDriveCalls, ChangeNothingAndRaiseNoCriticalError) {
  pc::Regs r = GetParam().call(*this);
  if (GetParam().error == kDone) {
    EXPECT_FALSE(r.carry) << r.ax;
  } else {
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, GetParam().error);
    EXPECT_EQ(extended().ax, GetParam().error);
  }
  EXPECT_TRUE(criticalCalls.empty());
  EXPECT_EQ(hostRead("programs/txlib"), "program");
  EXPECT_EQ(hostRead("programs/SUB/help.hlp"), "help");
  EXPECT_EQ(fs::status(root / "programs/txlib").permissions() & fs::perms::owner_write, fs::perms::owner_write);
  int names = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "programs")) names += entry.exists() ? 1 : 0;
  EXPECT_EQ(names, 3);  // txlib, SUB, SUB/help.hlp
}

// The first write through a handle opened in mode 1 or 2: opened, but
// for reading only.
pc::Regs writeThrough(ReadOnlyDrive& d, uint8_t mode, const std::string& bytes) {
  pc::Regs opened = d.open("T:\\TXLIB", mode);
  if (opened.carry) return opened;
  return d.write(opened.ax, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadOnlyDriveCalls,
    ::testing::Values(
        Refusal{"CreateOverAFile", [](ReadOnlyDrive& d) { return d.create("T:TXLIB."); }, 5},
        Refusal{"CreateANewFile", [](ReadOnlyDrive& d) { return d.create("T:\\NEW.TXT"); }, 5},
        Refusal{"CreateReadOnly", [](ReadOnlyDrive& d) { return d.create("T:\\SUB\\NEW.TXT", 0x01); }, 5},
        Refusal{"CreateInAMissingFolder", [](ReadOnlyDrive& d) { return d.create("T:\\NODIR\\NEW.TXT"); }, 3},
        Refusal{"WriteInMode2", [](ReadOnlyDrive& d) { return writeThrough(d, 2, "x"); }, 5},
        Refusal{"WriteInMode1", [](ReadOnlyDrive& d) { return writeThrough(d, 1, "x"); }, 5},
        Refusal{"TruncateInMode2", [](ReadOnlyDrive& d) { return writeThrough(d, 2, ""); }, 5},
        Refusal{"Delete", [](ReadOnlyDrive& d) { return d.remove("T:\\TXLIB"); }, 5},
        Refusal{"DeleteInAFolder", [](ReadOnlyDrive& d) { return d.remove("T:\\SUB\\HELP.HLP"); }, 5},
        Refusal{"DeleteAMissingFile", [](ReadOnlyDrive& d) { return d.remove("T:\\NONE"); }, 2},
        Refusal{"Rename", [](ReadOnlyDrive& d) { return d.rename("T:\\TXLIB", "T:\\OTHER"); }, 5},
        Refusal{"RenameAFolder", [](ReadOnlyDrive& d) { return d.rename("T:\\SUB", "T:\\MOVED"); }, 5},
        Refusal{"SetReadOnly", [](ReadOnlyDrive& d) { return d.attributes("T:\\TXLIB", 1, 0x01); }, 5},
        Refusal{"SetAttributesUnchanged", [](ReadOnlyDrive& d) { return d.attributes("T:\\TXLIB", 1, 0x00); }, 5},
        Refusal{"GetAttributes", [](ReadOnlyDrive& d) { return d.attributes("T:\\TXLIB", 0); }, kDone},
        Refusal{"OpenForReading", [](ReadOnlyDrive& d) { return d.open("T:\\TXLIB", 0); }, kDone},
        Refusal{"OpenForReadingAndWriting", [](ReadOnlyDrive& d) { return d.open("T:\\txlib", 2); }, kDone},
        Refusal{"OpenForWriting", [](ReadOnlyDrive& d) { return d.open("T:\\TXLIB", 1); }, kDone},
        Refusal{"CreateADevice", [](ReadOnlyDrive& d) { return d.create("T:\\NUL"); }, kDone}),
    [](const auto& info) { return std::string(info.param.what); });

// A viewer opens its own file in mode 2 and reads its help data from it.
TEST_F(ReadOnlyDrive, AFileOpenedForReadingAndWritingReadsAndSeeks) {
  pc::Regs r = open("T:\\TXLIB", 2);
  ASSERT_FALSE(r.carry);
  seek(r.ax, 0, 3);
  read(r.ax, 10);
  EXPECT_EQ(got, "gram");
  EXPECT_EQ(write(r.ax, "x").ax, 5);
  EXPECT_FALSE(close(r.ax).carry);
}

// Read-only is the mount's: the same folder on a drive that may be written.
TEST_F(ReadOnlyDrive, TheSameFolderMountedForWritingMayChange) {
  files.mount('U', root / "programs");
  pc::Regs r = open("U:\\TXLIB", 2);
  ASSERT_FALSE(r.carry);
  EXPECT_EQ(write(r.ax, "P").ax, 1);
  close(r.ax);
  EXPECT_EQ(hostRead("programs/txlib"), "Program");
  EXPECT_EQ(open("T:\\TXLIB", 2).carry, false);
}

}  // namespace
}  // namespace dosfiles
