// Files through file control blocks: records read and written sequentially
// and at random, the end of a file, and an extended FCB.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dos_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using dostest::DosMachine;
using dostest::program;
using pc::Regs;

constexpr uint16_t kSeg = 0x8000;
constexpr uint16_t kFcb = 0x0010;  // the normal FCB (an extended one starts 7 bytes before)
// Far enough above the FCB that records and search entries put here do not overwrite it.
constexpr uint16_t kDta = 0x0100;

// Each test starts with a 20-byte DATA.TXT on drive C: and a zeroed work area whose FCB already
// names that file.
class FcbFiles : public ::testing::Test {
 protected:
  FcbFiles() {
    std::ofstream(folder.path() / "DATA.TXT", std::ios::binary) << "0123456789abcdefghij";
    memory().fill(kSeg, 0, 0x200, 0);
    // FCB names are eight plus three characters padded with blanks, without a dot; byte 0 before
    // them stays 0 for the default drive.
    memory().write(kSeg, kFcb + 1, {reinterpret_cast<const uint8_t*>("DATA    TXT"), 11});
  }

  pc::Memory& memory() { return d.m().memory(); }
  // Runs the body inside a program whose DTA is kSeg:kDta.
  void inProgram(const std::function<void()>& body) {
    // The DTA is set from inside the program, as DOS keeps it for the running process.
    d.dos().run(program("FCB", [&](pc::Machine&, const pc::ProcessInfo&) {
                  Regs dta;
                  dta.ds = kSeg;
                  dta.dx = kDta;
                  d.call(0x1A, dta);
                  body();
                  return 0;
                }),
                "C:\\FCB.EXE", "");
  }
  // Extended FCB calls pass kFcb - 7 here, while the field setters still work from kFcb because
  // the normal FCB lies inside the extended one.
  Regs fcbCall(uint8_t function, uint16_t cx = 0, uint16_t at = kFcb) {
    Regs r;
    r.ds = kSeg;
    r.dx = at;
    r.cx = cx;
    return d.call(function, r);
  }
  // Call this after open or create, since both set the record size to 128.
  void setRecordSize(uint16_t size) { memory().write16(kSeg, kFcb + 0x0E, size); }
  // All four bytes count here, because DOS uses the highest one for records shorter than 64 bytes.
  void setRandomRecord(uint32_t record) { memory().write32(kSeg, kFcb + 0x21, record); }
  std::string dta(size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s.push_back(static_cast<char>(memory().read8(kSeg, static_cast<uint16_t>(kDta + i))));
    return s;
  }

  // The folder mounts itself on this machine, so the machine has to be declared first.
  DosMachine d;
  dostest::MountedFolder folder{d, "fcb"};
};

// Twenty bytes in records of 8 give two whole records, one of 4 bytes padded with zeros, and then
// the end of the file.
TEST_F(FcbFiles, SequentialReadsGoRecordByRecordToTheEndOfTheFile) {
  struct Read {
    uint8_t al;
    std::string record;
  };
  std::vector<Read> reads;
  inProgram([&] {
    EXPECT_EQ(fcbCall(0x0F).al(), 0);
    EXPECT_EQ(memory().read8(kSeg, kFcb), 3);  // open filled in drive C:
    EXPECT_EQ(memory().read32(kSeg, kFcb + 0x10), 20u);
    setRecordSize(8);
    for (int i = 0; i < 4; ++i) {
      // The marks show whether a read touched the DTA: the fourth must leave them standing.
      memory().fill(kSeg, kDta, 8, '#');
      uint8_t al = fcbCall(0x14).al();
      reads.push_back({al, dta(8)});
    }
  });
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[0].al, 0);
  EXPECT_EQ(reads[0].record, "01234567");
  EXPECT_EQ(reads[1].record, "89abcdef");
  EXPECT_EQ(reads[2].al, 3);  // cut short, filled with zeros
  EXPECT_EQ(reads[2].record, std::string("ghij\0\0\0\0", 8));
  EXPECT_EQ(reads[3].al, 1);
  EXPECT_EQ(reads[3].record, "########");
}

// Record 1 starts at byte 8, leaving 12 bytes: one whole record and one of 4 bytes. So CX comes
// back as 2 of the 3 asked for, and the random record moves from 1 to 3.
TEST_F(FcbFiles, RandomBlockReadCountsTheRecordsThatCame) {
  Regs block;
  uint32_t after = 0;
  inProgram([&] {
    fcbCall(0x0F);
    setRecordSize(8);
    setRandomRecord(1);
    block = fcbCall(0x27, 3);
    after = memory().read32(kSeg, kFcb + 0x21);
  });
  EXPECT_EQ(block.al(), 3);
  EXPECT_EQ(block.cx, 2);
  EXPECT_EQ(after, 3u);
  EXPECT_EQ(dta(16), std::string("89abcdefghij\0\0\0\0", 16));
}

TEST_F(FcbFiles, AnExtendedFcbCreatesWritesAndIsDeletedSoThatOpenFails) {
  uint8_t afterDelete = 0;
  inProgram([&] {
    // FFh in the first byte is what tells DOS that a 7-byte header precedes the normal FCB.
    memory().write8(kSeg, kFcb - 7, 0xFF);
    memory().write(kSeg, kFcb + 1, {reinterpret_cast<const uint8_t*>("NEW     BIN"), 11});
    EXPECT_EQ(fcbCall(0x16, 0, kFcb - 7).al(), 0);
    setRecordSize(4);
    memory().write(kSeg, kDta, {reinterpret_cast<const uint8_t*>("wxyz"), 4});
    // Record 2 of 4 bytes starts at byte 8, so the file grows to 12 bytes and the part never
    // written reads as zeros.
    setRandomRecord(2);
    EXPECT_EQ(fcbCall(0x22, 0, kFcb - 7).al(), 0);
    EXPECT_EQ(memory().read32(kSeg, kFcb + 0x10), 12u);
    EXPECT_EQ(fcbCall(0x10, 0, kFcb - 7).al(), 0);
    EXPECT_EQ(folder.read("NEW.BIN"), std::string("\0\0\0\0\0\0\0\0wxyz", 12));
    EXPECT_EQ(fcbCall(0x13, 0, kFcb - 7).al(), 0);
    afterDelete = fcbCall(0x0F, 0, kFcb - 7).al();
  });
  EXPECT_EQ(afterDelete, 0xFF);
  EXPECT_FALSE(fs::exists(folder.path() / "NEW.BIN"));
  EXPECT_EQ(d.dos().openFiles(), 0);  // an FCB holds no file open
}

TEST_F(FcbFiles, SearchGivesTheEntriesAndRenameKeepsWhatTheNewNameLeavesOpen) {
  std::ofstream(folder.path() / "DATB.TXT", std::ios::binary) << "abc";
  std::vector<std::string> found;
  uint8_t afterLast = 0, renamed = 0;
  inProgram([&] {
    memory().write(kSeg, kFcb + 1, {reinterpret_cast<const uint8_t*>("DAT?    TXT"), 11});
    // The search goes on from state DOS keeps in the FCB, so the name must not be changed until
    // the loop ends. Each hit puts a drive byte and a 32-byte directory entry in the DTA, 33 bytes
    // in all.
    for (Regs r = fcbCall(0x11); r.al() == 0; r = fcbCall(0x12)) found.push_back(dta(33));
    afterLast = fcbCall(0x12).al();
    memory().write(kSeg, kFcb + 1, {reinterpret_cast<const uint8_t*>("DATB    TXT"), 11});
    // The new name sits at offset 11h of the same FCB; its question marks keep TXT from the old
    // name.
    memory().write(kSeg, kFcb + 0x11, {reinterpret_cast<const uint8_t*>("NEWB    ???"), 11});
    renamed = fcbCall(0x17).al();
  });
  // The archive attribute 20h, then the ten reserved bytes of a directory entry.
  std::string attributesToSize = std::string(1, '\x20') + std::string(10, '\0');
  ASSERT_EQ(found.size(), 2u);
  for (const std::string& entry : found) {
    EXPECT_EQ(entry[0], 3);  // drive C:
    EXPECT_EQ(entry.substr(12, 11), attributesToSize);
    // The first cluster is at 1Ah in the entry, one further here because of the drive byte: 26 + 1
    // = 27.
    EXPECT_EQ(entry.substr(27, 2), std::string(2, '\0'));  // no cluster
  }
  std::vector<std::string> names{found[0].substr(1, 11), found[1].substr(1, 11)};
  // Sorted so that the test does not depend on the order in which the folder lists its files.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DATA    TXT", "DATB    TXT"}));
  EXPECT_EQ(afterLast, 0xFF);
  EXPECT_EQ(renamed, 0);
  EXPECT_EQ(folder.read("NEWB.TXT"), "abc");
}

TEST_F(FcbFiles, AnExtendedFcbSearchGivesAnExtendedHeaderAndFindsFolders) {
  fs::create_directories(folder.path() / "DATADIR");
  std::string entry;
  inProgram([&] {
    memory().write8(kSeg, kFcb - 7, 0xFF);
    // The attribute byte of the extended header; without 10h the search would pass over folders.
    memory().write8(kSeg, kFcb - 1, 0x10);
    memory().write(kSeg, kFcb + 1, {reinterpret_cast<const uint8_t*>("DATADIR    "), 11});
    EXPECT_EQ(fcbCall(0x11, 0, kFcb - 7).al(), 0);
    // Seven header bytes, then the drive, eleven name characters and the attribute: 20 bytes.
    entry = dta(7 + 13);
  });
  // The literal is split after \x03 because the D and A that follow would be read as more hex
  // digits. The explicit length keeps the zeros inside it.
  EXPECT_EQ(entry, std::string("\xFF\0\0\0\0\0\x10\x03" "DATADIR    \x10", 20));
}

}  // namespace
