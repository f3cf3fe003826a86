// Reading, writing, seeking and truncating files byte for byte, and the
// character devices.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>

#include "dos_files_fixture.hpp"

namespace dosfiles {
namespace {

// The 14 bytes hold a NUL and a CR LF pair, so a string-style copy or a line-end translation would
// change either the count returned or the host file.
TEST_F(DosFiles, WriteSeekReadAreByteExact) {
  pc::Regs made = create("C:\\DATA.BIN");
  ASSERT_FALSE(made.carry);
  uint16_t h = made.ax;
  EXPECT_EQ(write(h, std::string("Hello,\0world\r\n", 14)).ax, 14);
  EXPECT_EQ(hostRead("DATA.BIN"), std::string("Hello,\0world\r\n", 14));

  pc::Regs start = seek(h, 0, 0);
  EXPECT_FALSE(start.carry);
  EXPECT_EQ(start.ax, 0);
  EXPECT_EQ(read(h, 5).ax, 5);
  EXPECT_EQ(got, "Hello");
  EXPECT_EQ(machine.memory().read8(kBufferSeg, 5), 0xEE);  // nothing past the count

  // Method 1 counts from the current position: 5 after the first read, plus 2 to step over the
  // comma and the NUL, gives 7, where "world" begins.
  pc::Regs ahead = seek(h, 1, 2);
  EXPECT_EQ(ahead.ax, 7);
  EXPECT_EQ(ahead.dx, 0);
  read(h, 5);
  EXPECT_EQ(got, "world");

  // Method 2 counts from the end, so 14 - 2 = 12. Only two bytes are left for the read of 100, and
  // the read after that returns 0 without moving on.
  pc::Regs fromEnd = seek(h, 2, -2);
  EXPECT_EQ(fromEnd.ax, 12);
  EXPECT_EQ(read(h, 100).ax, 2);  // a short read at the end
  EXPECT_EQ(got, "\r\n");
  EXPECT_EQ(read(h, 100).ax, 0);
  EXPECT_FALSE(close(h).carry);
}

TEST_F(DosFiles, CommitKeepsTheBytesWrittenAndChecksTheHandle) {
  uint16_t h = create("C:\\SAVED.TXT").ax;
  write(h, "kept");
  pc::Regs r;
  r.ax = 0x6800;
  r.bx = h;
  files.commit(r, kPsp);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(hostRead("SAVED.TXT"), "kept");
  // Handle 19 was not opened, so commit must answer 6, invalid handle, rather than succeed with
  // nothing to do.
  r.bx = 19;
  files.commit(r, kPsp);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 6);
}

// The position is split into high and low words: 0x12345 comes back as DX = 1, AX = 0x2345.
// Seeking past the end of an empty file succeeds, and the single byte written there makes the file
// 0x12346 bytes long. The negative offset back to 0 also has to cross the 16-bit boundary.
TEST_F(DosFiles, SeekGivesThe32BitPositionInDxAx) {
  uint16_t h = create("C:\\BIG.BIN").ax;
  pc::Regs far = seek(h, 0, 0x12345);
  EXPECT_EQ(far.dx, 0x0001);
  EXPECT_EQ(far.ax, 0x2345);
  EXPECT_EQ(write(h, "z").ax, 1);
  EXPECT_EQ(fs::file_size(root / "BIG.BIN"), 0x12346u);
  pc::Regs back = seek(h, 1, -0x12346);
  EXPECT_FALSE(back.carry);
  EXPECT_EQ(back.ax, 0);
}

TEST_F(DosFiles, SeekFailures) {
  hostWrite("a.txt", "abc");
  uint16_t h = open("C:\\A.TXT", 0).ax;
  pc::Regs badMethod = seek(h, 3, 0);
  EXPECT_TRUE(badMethod.carry);
  EXPECT_EQ(badMethod.ax, 1);
  // The file has 3 bytes, so 4 before its end would be position -1. That is a seek error (25),
  // while the unknown method 3 above is an invalid function (1).
  pc::Regs beforeStart = seek(h, 2, -4);
  EXPECT_TRUE(beforeStart.carry);
  EXPECT_EQ(beforeStart.ax, 25);
  EXPECT_EQ(seek(h, 1, 0).ax, 0);  // the position stayed
}

// A write with a count of zero sets the file's length to the current position. At 4 the ten bytes
// are cut to "0123"; at 6 the file grows again by two zero bytes.
TEST_F(DosFiles, WriteOfZeroBytesTruncatesOrExtendsAtThePosition) {
  hostWrite("a.txt", "0123456789");
  uint16_t h = open("C:\\A.TXT", 2).ax;
  seek(h, 0, 4);
  pc::Regs cut = write(h, "");
  EXPECT_FALSE(cut.carry);
  EXPECT_EQ(cut.ax, 0);
  EXPECT_EQ(hostRead("a.txt"), "0123");
  seek(h, 0, 6);
  write(h, "");
  EXPECT_EQ(hostRead("a.txt"), std::string("0123\0\0", 6));
}

TEST_F(DosFiles, AccessModeOfTheHandleIsKept) {
  hostWrite("a.txt", "abc");
  uint16_t readOnly = open("C:\\A.TXT", 0).ax;
  uint16_t writeOnly = open("C:\\A.TXT", 0x41).ax;  // sharing bits are accepted
  EXPECT_EQ(write(readOnly, "x").ax, 5);
  // A zero-byte write would cut the file at position 0, so a read-only handle must refuse it as
  // well. The "Xbc" at the end shows that nothing was cut.
  EXPECT_EQ(write(readOnly, "").ax, 5);
  EXPECT_EQ(read(writeOnly, 1).ax, 5);
  EXPECT_EQ(write(writeOnly, "X").ax, 1);
  EXPECT_EQ(hostRead("a.txt"), "Xbc");
}

TEST_F(DosFiles, OpenNeverCreates) {
  EXPECT_EQ(open("C:\\NEW.TXT", 2).ax, 2);
  EXPECT_FALSE(fs::exists(root / "NEW.TXT"));
}

// A host file that refuses writing although its permission bits allow it:
// a program that is running.
TEST_F(DosFiles, FileTheHostWillNotWriteOpensForReadingAndRefusesWrites) {
  fs::copy_file("/bin/sleep", root / "busy");
  pid_t child = 0;
  std::string path = (root / "busy").string();
  char arg0[] = "busy";
  char arg1[] = "30";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0);
  // A shared_ptr runs its deleter even for a null pointer, so the child is killed and reaped on
  // every way out of the test, including the skip and a failed ASSERT.
  auto stop = std::shared_ptr<void>(nullptr, [child](void*) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  });
  int probe = -1;
  // At most 200 tries 5 ms apart, about a second. The probe is closed each time it opens, because
  // a file held open for writing cannot be executed. After the loop its value only tells whether
  // the last try succeeded.
  for (int i = 0; i < 200; ++i) {  // until the child runs the program
    probe = ::open(path.c_str(), O_RDWR);
    if (probe < 0) break;
    ::close(probe);
    ::usleep(5000);
  }
  if (probe >= 0) GTEST_SKIP() << "this host lets a running program be written";

  // Mode 2 asks for reading and writing. The open still succeeds and the refusal, error 5, is put
  // off until the first write.
  pc::Regs r = open("C:\\BUSY", 2);
  ASSERT_FALSE(r.carry) << r.ax;
  EXPECT_EQ(read(r.ax, 4).ax, 4);
  // The literal is in two parts because "E" is a hex digit and would otherwise be taken into the
  // \x7f escape.
  EXPECT_EQ(got, "\x7f" "ELF");
  pc::Regs w = write(r.ax, "x");
  EXPECT_TRUE(w.carry);
  EXPECT_EQ(w.ax, 5);
}

TEST_F(DosFiles, DeviceNamesOpenTheDeviceInAnyFolderWithAnyExtension) {
  auto printer = std::make_shared<RecordingPrinter>();
  files.setPrinter("PRN", printer);
  for (const char* name : {"NUL", "C:\\NOWHERE\\nul.txt", "CON", "con.", "PRN", "LPT1:", "C:\\Lpt1.Doc"}) {
    SCOPED_TRACE(name);
    pc::Regs r = open(name, 2);
    ASSERT_FALSE(r.carry) << r.ax;
    EXPECT_EQ(write(r.ax, "ok").ax, 2);
    EXPECT_EQ(seek(r.ax, 2, 5).ax, 0);
    close(r.ax);
  }
  // Of the seven names two reach the console, "CON" and "con.", and three the printer, which was
  // set as PRN but also answers to LPT1. What is written to the two NUL names appears nowhere.
  EXPECT_EQ(screen, "okok");
  EXPECT_EQ(printer->printed, "okokok");
  EXPECT_EQ(files.openFiles(), 0);
  EXPECT_FALSE(fs::exists(root / "NUL"));

  pc::Regs made = create("C:\\nul");
  EXPECT_FALSE(made.carry);
  EXPECT_EQ(read(made.ax, 10).ax, 0);
  EXPECT_FALSE(fs::exists(root / "NUL"));
}

// IOCTL 4400h: bit 7 of DX tells a device from a file, whose low bits are its drive.
TEST_F(DosFiles, DeviceInformationTellsDevicesFromFiles) {
  pc::Regs made = create("C:\\FILE.TXT");
  ASSERT_FALSE(made.carry);
  struct Case {
    uint16_t handle;
    // 0xD3 and 0xC0 both have bit 7 set; the disk file's value has it clear and holds drive 2,
    // which is C: when A: is 0.
    uint16_t dx;
  } cases[] = {{0, 0x80D3}, {1, 0x80D3}, {4, 0x80C0}, {made.ax, 0x0002}};
  for (const Case& c : cases) {
    pc::Regs r;
    r.ax = 0x4400;
    r.bx = c.handle;
    files.ioctl(r, kPsp);
    EXPECT_FALSE(r.carry) << c.handle;
    EXPECT_EQ(r.dx, c.dx) << c.handle;
  }
  pc::Regs nul = open("NUL", 0);
  pc::Regs r;
  r.ax = 0x4400;
  r.bx = nul.ax;
  files.ioctl(r, kPsp);
  EXPECT_EQ(r.dx, 0x80C4);
  pc::Regs unused;
  unused.ax = 0x4400;
  unused.bx = 19;
  files.ioctl(unused, kPsp);
  EXPECT_TRUE(unused.carry);
  EXPECT_EQ(unused.ax, 6);
  pc::Regs other;
  other.ax = 0x4401;
  other.bx = 0;
  files.ioctl(other, kPsp);
  EXPECT_TRUE(other.carry);
  EXPECT_EQ(other.ax, 1);
}

TEST_F(DosFiles, StandardHandlesWriteToConsoleAndPrinter) {
  auto printer = std::make_shared<RecordingPrinter>();
  files.setPrinter("LPT1", printer);
  write(1, "out ");
  write(2, "err");
  // Handle 3 accepts the text, but it must show up neither on the screen nor on the printer.
  write(3, "aux");
  write(4, "page\f");
  EXPECT_EQ(screen, "out err");
  EXPECT_EQ(printer->printed, "page\f");
}

TEST_F(DosFiles, ClosingThePrinterOpenedByNameEndsThePrintJob) {
  auto printer = std::make_shared<RecordingPrinter>();
  files.setPrinter("LPT1", printer);
  // PRN and LPT1 are the same printer, so its two handles share one job, and only the second close
  // ends it. Handle 4 must not count as a user of the job: it is open throughout and would keep
  // the job from ever ending.
  uint16_t first = open("PRN", 1).ax;
  uint16_t second = open("LPT1", 1).ax;
  write(first, "page 1\f");
  close(first);
  EXPECT_TRUE(printer->jobs.empty());  // one handle still open on it
  write(second, "page 2\f");
  close(second);
  write(4, "standard handle");  // the standard printer handle stays open
  EXPECT_EQ(printer->jobs, (std::vector<std::string>{"page 1\fpage 2\f"}));
}

TEST_F(DosFiles, ConsoleReadTakesALineWithEchoAndEndsItWithCrLf) {
  // Backspace (0x08) takes the "x" out of the line and is echoed as back, space, back to wipe it
  // from the screen. Enter arrives as CR alone but is stored and echoed as CR LF.
  keys = {'d', 'i', 'x', 0x08, 'r', '\r'};
  pc::Regs r = read(0, 128);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(got, "dir\r\n");
  EXPECT_EQ(screen, "dix\b \br\r\n");
}

TEST_F(DosFiles, ConsoleLineIsHandedOutAcrossReads) {
  keys = {'a', 'b', 'c', '\r', 'z', '\r'};
  read(0, 2);
  EXPECT_EQ(got, "ab");
  // Ten bytes are asked for, but the read stops at the end of the line already typed; it does not
  // go on to the "z" waiting in the keys.
  read(0, 10);
  EXPECT_EQ(got, "c\r\n");
  read(0, 10);
  EXPECT_EQ(got, "z\r\n");
  EXPECT_TRUE(keys.empty());
}

TEST_F(DosFiles, ConsoleLineHoldsAtMost127Characters) {
  // Of 130 characters the first 127 are kept and the other three are each answered with a bell.
  // Enter is still accepted on a full line, so the read returns 129 bytes.
  keys.assign(130, 'k');
  keys.push_back('\r');
  read(0, 200);
  EXPECT_EQ(got, std::string(127, 'k') + "\r\n");
  EXPECT_EQ(screen, std::string(127, 'k') + "\a\a\a\r\n");
}

// Reads are served from what the host gave before only while nothing can
// have changed the file: a change through any handle, or a wait for input
// (during which the file may change outside the machine), makes them read
// the host again.
TEST_F(DosFiles, ReadsSeeTheFileAsItIsAfterAChangeOrAWait) {
  hostWrite("SHARED.TXT", "first version of the text");
  uint16_t reader = open("SHARED.TXT", 0).ax;
  uint16_t writer = open("SHARED.TXT", 2).ax;
  read(reader, 5);
  EXPECT_EQ(got, "first");

  write(writer, "FIRST");  // through DOS, another handle
  seek(reader, 0, 0);
  read(reader, 5);
  EXPECT_EQ(got, "FIRST");

  // This change bypasses DOS, so no handle can notice it; only the idle poll that follows makes
  // the reader go back to the host.
  hostWrite("SHARED.TXT", "second version, longer than the first one");
  machine.idlePoll();  // the program waited for input meanwhile
  seek(reader, 0, 0);
  read(reader, 6);
  EXPECT_EQ(got, "second");
  EXPECT_EQ(seek(reader, 2, 0).ax, 41);  // the new length, too

  for (uint16_t handle : {reader, writer}) close(handle);
}

}  // namespace
}  // namespace dosfiles
