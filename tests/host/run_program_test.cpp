// The host entry headless: options, command tail, exit statuses, the dump,
// the copy of standard output, and the program after a resident one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "host/run_program.hpp"
#include "pc/core/machine.hpp"
#include "probe_program.hpp"

namespace {

namespace fs = std::filesystem;
using hosttest::ProbeProgram;
using namespace std::string_literals;

// What a run left behind: its exit status and all it wrote to Linux standard output and standard
// error. Tests stream `err` into a failed expectation, since the host's message usually tells why
// the status is wrong.
struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

// Calls the host entry in this process, as main would, and captures both streams around it. The
// pointers in argv point into the strings of `args`, so they are taken only after "hostprobe" is
// inserted, which moves the strings, and `args` must live until the run is over.
Outcome runWith(std::vector<std::string> args, const host::ProgramFactory& make,
                const host::ForegroundFactory& afterResident = {}) {
  args.insert(args.begin(), "hostprobe");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // A null pointer ends argv as it does for main; argc is taken from `args` and does not count it.
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome o;
  o.status = host::runProgram(static_cast<int>(args.size()), argv.data(), make, {}, afterResident);
  // Each capture has to be ended before the next run can start one, so both are fetched even when
  // the test looks at one only.
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

// Runs the probe program. The factory holds `ending` by value and makes a new ProbeProgram on each
// call.
Outcome run(std::vector<std::string> args, ProbeProgram::Ending ending = ProbeProgram::Ending::ReturnOnEsc,
            const host::ForegroundFactory& afterResident = {}) {
  return runWith(std::move(args), [ending] { return std::make_shared<ProbeProgram>(ending); }, afterResident);
}

// Writes a line to the standard printer handle (4).
class PrintingProgram : public pc::Program {
 public:
  std::string name() const override { return "PRINTS"; }
  int main(pc::Machine& m, const pc::ProcessInfo& process) override {
    const std::string text = "PRINTED\r\n\f";
    // Function 40h takes its bytes from DS:DX, so the text is first copied to offset 0 of the data
    // segment.
    for (size_t i = 0; i < text.size(); ++i)
      m.memory().write8(process.dataSeg, static_cast<uint16_t>(i), static_cast<uint8_t>(text[i]));
    pc::Regs r;
    // Function 40h writes CX bytes to the handle in BX: here 10 bytes, 7 letters, CR, LF and a
    // form feed. Carry set means the write failed and becomes status 1.
    r.ax = 0x4000;
    r.bx = 4;
    r.cx = static_cast<uint16_t>(text.size());
    r.ds = process.dataSeg;
    r.dx = 0;
    m.interrupt(0x21, r);
    return r.carry ? 1 : 0;
  }
};

// Between keyboard polls (INT 16h function 01h) it prints `lines` lines to
// the printer handle (4), then waits for a key: with INT 16h function 00h,
// or by asking DOS on every poll whether standard input has one (IOCTL
// 4406h), as some programs wait. It gives up after 100,000 polls (status 9),
// so that a run that would not end fails instead of hanging.
class WorkThenWaitProgram : public pc::Program {
 public:
  enum class Wait { Bios, InputStatus };
  WorkThenWaitProgram(int lines, Wait wait) : lines_(lines), wait_(wait) {}
  std::string name() const override { return "WORKER"; }
  int main(pc::Machine& m, const pc::ProcessInfo& process) override {
    const std::string line = "a printed line\r\n";
    for (size_t i = 0; i < line.size(); ++i)
      m.memory().write8(process.dataSeg, static_cast<uint16_t>(i), static_cast<uint8_t>(line[i]));
    for (int n = 0; n < lines_; ++n) {
      // The answer of the poll is ignored; it only has to happen. 1000 lines make 1000 polls that
      // find no key, with a printer write after each, and the host must not take them for waiting.
      call(m, 0x0100, 0, 0, 0, 0x16);
      call(m, 0x4000, 4, static_cast<uint16_t>(line.size()), process.dataSeg, 0x21);
    }
    if (wait_ == Wait::Bios) {
      // Function 00h comes back only with a key. With an empty script none comes, so the run ends
      // inside this call and the status 0 below is not reached.
      call(m, 0x0000, 0, 0, 0, 0x16);
      return 0;
    }
    for (int polls = 0; polls < 100000; ++polls)
      if ((call(m, 0x4406, 0, 0, 0, 0x21).ax & 0xFF) == 0xFF) return 0;
    return 9;
  }

 private:
  // DX is left as a new pc::Regs has it. The printer write relies on that being 0, the offset
  // where main put the line.
  static pc::Regs call(pc::Machine& m, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t ds, uint8_t vector) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.ds = ds;
    m.interrupt(vector, r);
    return r;
  }
  int lines_;
  Wait wait_;
};

// Its tail is "READ NAME", "RDWR NAME" or "MAKE NAME": it copies the file to
// standard output (opened for reading, or for reading and writing, then
// written to), or creates it holding "made"; a failure writes "error N".
class FileProgram : public pc::Program {
 public:
  std::string name() const override { return "FILES"; }
  int main(pc::Machine& m, const pc::ProcessInfo& process) override {
    // put, call and say work through these two members, so they are set before anything else.
    m_ = &m;
    data_ = process.dataSeg;
    // The tail starts with the blank that stands before the first argument. " READ D:\IN.TXT"
    // loses it here, then characters 0-3 are the operation and the name starts at 5. An empty tail
    // would throw, so the program needs its argument.
    std::string tail = process.tail.substr(1);
    std::string op = tail.substr(0, 4);
    // The name goes to offset 100h with the zero byte DOS expects at its end. File data and
    // messages use 200h, so they do not overwrite it.
    put(0x100, tail.substr(5) + '\0');
    // 3D00h opens for reading, 3D02h for reading and writing, 3C00h creates the file or empties an
    // existing one, with CX 0 for plain attributes. On success AX is the handle; with carry set it
    // is the DOS error code that the tests look for.
    pc::Regs r = call(op == "READ" ? 0x3D00 : op == "RDWR" ? 0x3D02 : 0x3C00, 0, 0, 0x100);
    if (r.carry) return say("error " + std::to_string(r.ax));
    uint16_t handle = r.ax;
    if (op != "MAKE") {
      // One read of at most 100h bytes, so files in these tests must be no longer than 256 bytes.
      // AX comes back as the count read, 7 for "mounted", and is the count for the write to handle
      // 1.
      r = call(0x3F00, handle, 0x100, 0x200);
      if (r.carry) return say("error " + std::to_string(r.ax));
      call(0x4000, 1, r.ax, 0x200);
      if (op == "RDWR") {
        // Writes a single byte to the handle just read. The file's text is already on standard
        // output by now, so a refusal here shows as "original then error 5", unlike a refused
        // open.
        r = call(0x4000, handle, 1, 0x200);
        if (r.carry) return say(" then error " + std::to_string(r.ax));
      }
    } else {
      put(0x200, "made");
      r = call(0x4000, handle, 4, 0x200);
      if (r.carry) return say("error " + std::to_string(r.ax));
    }
    call(0x3E00, handle, 0, 0);
    return 0;
  }

 private:
  void put(uint16_t at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      m_->memory().write8(data_, static_cast<uint16_t>(at + i), static_cast<uint8_t>(text[i]));
  }
  // Every call is INT 21h with DS on the program's data segment, so `dx` is an offset into what
  // put wrote or a read filled.
  pc::Regs call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.ds = data_;
    m_->interrupt(0x21, r);
    return r;
  }
  // Reuses the buffer at 200h, so data read before is gone. It returns 1 for main to hand on as
  // the exit status.
  int say(const std::string& text) {
    put(0x200, text);
    call(0x4000, 1, static_cast<uint16_t>(text.size()), 0x200);
    return 1;
  }

  // Not owned; valid from the start of main.
  pc::Machine* m_ = nullptr;
  uint16_t data_ = 0;
};

// The operation and the name go in as one argument after the host's options. No key script is
// given, as FileProgram reads no keys.
Outcome runFiles(std::vector<std::string> hostOptions, const std::string& tail) {
  hostOptions.push_back(tail);
  return runWith(std::move(hostOptions), [] { return std::make_shared<FileProgram>(); });
}

// Writes its bytes to standard output (handle 1) through function 40h, in
// pieces of 256, then tells `afterwards` how many bytes Linux standard
// output holds by then.
class OutputProgram : public pc::Program {
 public:
  OutputProgram(std::string bytes, std::function<void(off_t)> afterwards = {})
      : bytes_(std::move(bytes)), afterwards_(std::move(afterwards)) {}
  std::string name() const override { return "OUTPUT"; }
  int main(pc::Machine& m, const pc::ProcessInfo& process) override {
    constexpr size_t kPiece = 256;
    // Each piece overwrites the one before at offset 0 of the data segment. 600 bytes go out as
    // 256, 256 and 88; an empty string makes no call at all.
    for (size_t at = 0; at < bytes_.size(); at += kPiece) {
      size_t count = std::min(kPiece, bytes_.size() - at);
      for (size_t i = 0; i < count; ++i)
        m.memory().write8(process.dataSeg, static_cast<uint16_t>(i), static_cast<uint8_t>(bytes_[at + i]));
      pc::Regs r;
      r.ax = 0x4000;
      r.bx = 1;
      r.cx = static_cast<uint16_t>(count);
      r.ds = process.dataSeg;
      r.dx = 0;
      m.interrupt(0x21, r);
      if (r.carry) return 1;
    }
    struct stat written {};
    // Standard output is captured in a temporary file, so its size is what has really reached the
    // descriptor. Bytes the host still holds in a buffer are not in it.
    if (afterwards_ && fstat(STDOUT_FILENO, &written) == 0) afterwards_(written.st_size);
    return 0;
  }

 private:
  std::string bytes_;
  std::function<void(off_t)> afterwards_;
};

// The factory keeps copies of both arguments, so a caller may pass temporaries.
host::ProgramFactory writing(std::string bytes, std::function<void(off_t)> afterwards = {}) {
  return [bytes, afterwards] { return std::make_shared<OutputProgram>(bytes, afterwards); };
}

// A file that is missing or cannot be read gives an empty string, not an error, so a test that
// expects "" does not tell a missing file from an empty one.
std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A line end closes a line and starts no empty one after it: "a\nb\n" gives two lines and "" gives
// none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// A row of a dump (1-based), without its trailing blanks.
std::string dumpRow(const std::string& dump, int row) {
  // at() throws when the dump has fewer rows, so a missing or short dump fails the test instead of
  // reading past the end.
  std::string line = lines(dump).at(static_cast<size_t>(row - 1));
  // For "ok   " the last non-blank is at 1, so 2 characters stay. For a blank row the search gives
  // npos, and adding 1 wraps it to 0, which leaves an empty string.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Gives each test an empty folder of its own and the path of a dump in it. The process id in the
// name keeps test processes running side by side apart. `dump_` is only a path: the file exists
// once a run has written it.
class RunProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("host_run_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    dump_ = (folder_ / "screen.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
  std::string dump_;
};

// The host takes its own options and leaves the rest to the program, each argument after a blank.
// S-1 arrives as '!', and row 14 shows the last key, Esc, with scan code 01h and character 1Bh.
TEST_F(RunProgramTest, KeysFeedTheProgramAndTheTailFollowsTheHostOptions) {
  Outcome o = run({"--keys", "h i S-1 Esc", "--dump", dump_, "/B", "two words"});
  EXPECT_EQ(o.status, 0) << o.err;
  std::string dump = fileText(dump_);
  EXPECT_EQ(dumpRow(dump, 1), "TAIL:[ /B two words]");
  EXPECT_EQ(dumpRow(dump, 15), "TYPED:hi!");
  EXPECT_EQ(dumpRow(dump, 14), "KEY 011B");
}

// There is no Esc in the script, so after "o" and "k" the probe still asks for a key. The message
// names the program that was waiting.
TEST_F(RunProgramTest, AUsedUpScriptEndsWithStatusThreeAndStillDumpsTheScreen) {
  Outcome o = run({"--keys", "o k", "--dump", dump_});
  EXPECT_EQ(o.status, 3);
  EXPECT_NE(o.err.find("HOSTPROBE"), std::string::npos) << o.err;
  EXPECT_EQ(dumpRow(fileText(dump_), 15), "TYPED:ok");
}

TEST_F(RunProgramTest, ADumpWithoutKeysIsARunWithoutInput) {
  Outcome o = run({"--dump", "-"});
  EXPECT_EQ(o.status, 3);
  // Standard output's copy comes first, then the dump of 25 + 1 + 25 + 1 + 1 lines.
  std::vector<std::string> out = lines(o.out);
  // out[0] is the copied output, out[1] to out[25] are the first 25 rows, out[26] the separator,
  // and out[53] the last line. The assertion stops the test before an index could lie outside.
  ASSERT_EQ(out.size(), 1u + 53u);
  EXPECT_EQ(out[0], "HOSTPROBE");
  EXPECT_TRUE(out[1].starts_with("TAIL:[]"));
  EXPECT_EQ(out[26], "--");
  EXPECT_TRUE(out[53].starts_with("cursor ")) << out[53];
}

TEST_F(RunProgramTest, StandardOutputIsCopiedWithLinuxLineEnds) {
  Outcome o = run({"--keys", "Esc"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "HOSTPROBE\n");
  EXPECT_EQ(o.err, "");
}

TEST_F(RunProgramTest, StandardOutputReachesLinuxAsTextWithoutEscapeSequences) {
  // The s suffix keeps the whole text: as a plain C string it would end at the zero byte. Escape
  // and bell come out as their code page 437 glyphs, the zero byte as a blank, and CR LF as one
  // line end.
  Outcome o = runWith({"--keys", ""}, writing("\x1B]2;pwned\x07\x1B[?25l\x1B[?1000h\r\n\xC9\xCD\xBB\x00\x7F\r\n"s));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "←]2;pwned•←[?25l←[?1000h\n╔═╗ ⌂\n");
}

// A dump to standard output starts on a line of its own, whatever the program wrote last.
TEST_F(RunProgramTest, ADumpToStandardOutputStartsALineOfItsOwn) {
  for (const std::string& written : {"no line end"s, "line end\r\n"s, ""s}) {
    Outcome o = runWith({"--keys", "", "--dump", "-"}, writing(written));
    EXPECT_EQ(o.status, 0) << o.err;
    std::string text = written == "line end\r\n" ? "line end\n" : written;
    // A line end is added only to text that lacks one; an empty output gets none, or the dump
    // would start with an empty line.
    std::string expected = text.empty() || text.ends_with('\n') ? text : text + "\n";
    EXPECT_EQ(o.out.substr(0, expected.size()), expected) << written;
    // The first row is 80 columns of one-byte characters, so its line end follows 80 places on.
    // After "no line end" and the added line end, 12 characters, it is at index 92.
    EXPECT_EQ(o.out.find('\n', expected.size()), expected.size() + 80) << "the dump's first row, whole: " << o.out;
  }
}

// The same kinds of bytes as in the text test, but here escape, bell, CR and the box character
// must all stay as they are.
TEST_F(RunProgramTest, RawOutputWritesDosBytesUnchangedToAFileOrPipe) {
  const std::string bytes = "\x1B[?25l\r\n\xC9\x07";
  Outcome o = runWith({"--raw-output", "--keys", ""}, writing(bytes));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, bytes);
}

// Standard output is written while the program runs, not kept until it ends.
TEST_F(RunProgramTest, StandardOutputIsStreamedAsTheProgramWritesIt) {
  const size_t total = 300 * 1024;
  // Stays -1 if the program never reports, which fails the comparison below.
  off_t writtenBeforeTheEnd = -1;
  Outcome o = runWith({"--keys", ""}, writing(std::string(total, 'x'), [&](off_t size) { writtenBeforeTheEnd = size; }));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.size(), total);
  // Up to 64 KB may still be held back when the program makes its last call: of 307,200 bytes at
  // least 241,664 must be out.
  EXPECT_GE(writtenBeforeTheEnd, static_cast<off_t>(total - 64 * 1024));
}

TEST_F(RunProgramTest, AStandardOutputThatCannotBeWrittenIsStatusOneWithOneLine) {
  // Each write to /dev/full fails with "No space left on device", which gives a full disk without
  // filling one.
  int full = open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  // 10 bytes can sit in a buffer until the end of the run, while 200 KB is more than the 64 KB the
  // streaming test lets the host hold back, so it meets the failure while the program runs.
  for (size_t size : {size_t{10}, size_t{200 * 1024}}) {
    // Text the test framework has buffered must go out before descriptor 1 is redirected, or it
    // would be lost in /dev/full.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(full, STDOUT_FILENO);
    testing::internal::CaptureStderr();
    std::vector<std::string> args = {"hostprobe", "--keys", "", "--dump", dump_};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    int status = host::runProgram(static_cast<int>(args.size()), argv.data(), writing(std::string(size, 'x')), {});
    std::string err = testing::internal::GetCapturedStderr();
    // The real standard output is put back before the expectations, so that their messages can be
    // seen.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::cout.clear();  // nothing of this run may spoil the next ones
    EXPECT_EQ(status, 1) << size;
    EXPECT_TRUE(err.ends_with(": cannot write standard output: No space left on device\n")) << size << ": " << err;
    EXPECT_EQ(lines(err).size(), 1u) << err;
    EXPECT_EQ(lines(fileText(dump_)).size(), 53u) << "a dump to a file is still written";
    // Without this the second size could pass on the dump the first one left.
    fs::remove(dump_);
  }
  close(full);
}

TEST_F(RunProgramTest, AKeyScriptMayBeAFile) {
  fs::path script = folder_ / "keys.txt";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // run reads it. A line end parts keys as a blank does.
  std::ofstream(script) << "\"file\"\nEsc\n";
  Outcome o = run({"--keys-file", script.string(), "--dump", dump_});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dumpRow(fileText(dump_), 15), "TYPED:file");
}

// --keys is always the script itself, even where a file of that name exists.
TEST_F(RunProgramTest, KeysAreNeverReadFromAFileOfTheSameName) {
  std::ofstream(folder_ / "Esc") << "\"from the file\" Esc\n";
  fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is set back right after the run, before
  // any expectation.
  fs::current_path(folder_);
  Outcome o = run({"--keys", "Esc", "--dump", dump_});
  fs::current_path(before);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(dumpRow(fileText(dump_), 15), "TYPED:from the file");
  fs::path script = folder_ / "keys.txt";
  std::ofstream(script) << "Esc\n";
  Outcome path = run({"--keys", script.string()});
  EXPECT_EQ(path.status, 2);
  EXPECT_NE(path.err.find("is a file: a script in a file is read with --keys-file"), std::string::npos) << path.err;
  // A script file that cannot be read is status 1, a failure of the run; the wrong option for a
  // file, above, is a usage error with status 2.
  Outcome missing = run({"--keys-file", (folder_ / "none.txt").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read the key script"), std::string::npos) << missing.err;
}

TEST_F(RunProgramTest, ABadScriptOrOptionIsAUsageError) {
  Outcome bad = run({"--keys", "NoSuchKey"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("key script"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("unknown key name; keys are one character, \"text\", Esc Enter Tab"), std::string::npos)
      << bad.err;
  Outcome unknown = run({"--frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown option --frobnicate"), std::string::npos);
}

// The whole script is checked before the run, though it is read as it runs.
TEST_F(RunProgramTest, ABadTokenAtTheEndOfAScriptFileStopsTheRunBeforeItStarts) {
  fs::path script = folder_ / "long.keys";
  std::string keys;
  // Each "a " is one token of two characters. 50,000 of them fill characters 1 to 100,000, so
  // "Nope" is token 50001 at character 100001, both counted from 1.
  for (int i = 0; i < 50000; ++i) keys += "a ";
  std::ofstream(script) << keys << "Nope\n";
  Outcome o = run({"--keys-file", script.string()});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "") << "the program did not start";
  EXPECT_NE(o.err.find(": key script: token 50001 at character 100001 'Nope': unknown key name;"), std::string::npos)
      << o.err;
}

TEST_F(RunProgramTest, HelpListsTheOptionsAndRunsNothing) {
  Outcome o = run({"--help", "--keys", "Esc"});
  EXPECT_EQ(o.status, 0);
  for (const char* option : {"--keys", "--dump", "--no-mouse", "--display", "--dos-version", "--prn", "--drive"})
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
  // The probe writes HOSTPROBE when it runs, so its absence shows that --help wins over the key
  // script.
  EXPECT_EQ(o.out.find("HOSTPROBE"), std::string::npos);
}

TEST_F(RunProgramTest, VersionNamesTheExecutableAndRunsNothing) {
  Outcome o = run({"--version", "--keys", "Esc", "--dump", dump_});
  EXPECT_EQ(o.status, 0);
  // The name is the test executable's own, not the "hostprobe" that runWith passes as argv[0].
  EXPECT_EQ(o.out, "host_tests (Tarvix) " TX_VERSION "\n");
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(fs::exists(dump_));
  Outcome help = run({"--help"});
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

TEST_F(RunProgramTest, AMachineFaultIsStatusOneWithAMessage) {
  Outcome o = run({"--keys", "Esc"}, ProbeProgram::Ending::Fault);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("the emulated PC stopped"), std::string::npos) << o.err;
}

TEST_F(RunProgramTest, AResidentProgramGoesOnIntoTheProgramAfterIt) {
  auto prompt = [](host::ChildScreenHost*) {
    return std::make_shared<ProbeProgram>(ProbeProgram::Ending::ReturnOnEsc, "PROMPT");
  };
  // The first Esc makes the probe resident; what is left of the script goes to the program after
  // it. The dump shows that second program: an empty tail without /R, and only "after" typed.
  Outcome o = run({"--keys", "Esc \"after\" Esc", "--dump", dump_, "/R"}, ProbeProgram::Ending::StayResidentOnEsc,
                  prompt);
  EXPECT_EQ(o.status, 0) << o.err;
  std::string dump = fileText(dump_);
  EXPECT_EQ(dumpRow(dump, 1), "TAIL:[]");
  EXPECT_EQ(dumpRow(dump, 15), "TYPED:after");
  // One line from each of the two programs.
  EXPECT_EQ(o.out, "HOSTPROBE\nHOSTPROBE\n");
}

TEST_F(RunProgramTest, WithoutAProgramAfterItAResidentRunEnds) {
  // With no factory for a next program the run is over at Esc. The "x" left in the script is not
  // typed, and the status is 0, not that of a used-up script.
  Outcome o = run({"--keys", "Esc \"x\"", "--dump", dump_}, ProbeProgram::Ending::StayResidentOnEsc);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dumpRow(fileText(dump_), 15), "");
}

TEST_F(RunProgramTest, PrinterOutputGoesToThePrnFileByteForByte) {
  fs::path printed = folder_ / "out.prn";
  Outcome o = runWith({"--prn", printed.string()}, [] { return std::make_shared<PrintingProgram>(); });
  EXPECT_EQ(o.status, 0) << o.err;
  // CR LF and the form feed stay as written, whereas text on standard output gets Linux line ends.
  EXPECT_EQ(fileText(printed), "PRINTED\r\n\f");
}

// A used-up script ends the run only once every program only waits: not
// while one still prints between its polls, and at once for one that asks
// DOS on every poll whether a key is there.
TEST_F(RunProgramTest, AProgramWorkingBetweenItsPollsIsNotWaiting) {
  using Wait = WorkThenWaitProgram::Wait;
  struct Case {
    const char* what;
    int lines;
    Wait wait;
  };
  const Case cases[] = {
      {"prints 1000 lines, then waits for a key", 1000, Wait::Bios},
      {"prints nothing, waits asking DOS for input status", 0, Wait::InputStatus},
      {"prints 1000 lines, then waits asking DOS", 1000, Wait::InputStatus},
  };
  for (const Case& c : cases) {
    fs::path printed = folder_ / "out.prn";
    Outcome o = runWith({"--keys", "", "--prn", printed.string()},
                        [&c] { return std::make_shared<WorkThenWaitProgram>(c.lines, c.wait); });
    // Status 9 would mean that the worker gave up after its 100,000 polls because the host did not
    // see it waiting; 0 would mean that it was given a key.
    EXPECT_EQ(o.status, host::kExitScriptUsedUp) << c.what << ": " << o.err;
    EXPECT_NE(o.err.find(": input script used up while WORKER waits for input\n"), std::string::npos)
        << c.what << ": " << o.err;
    std::string expected;
    for (int n = 0; n < c.lines; ++n) expected += "a printed line\r\n";
    // All cases share one file name. The second prints nothing and must find nothing left of the
    // first one's 1000 lines, so each run has to start the file anew.
    EXPECT_EQ(fileText(printed), expected) << c.what;
  }
}

TEST_F(RunProgramTest, APrnFileThatCannotBeCreatedStopsTheRunBeforeItStarts) {
  Outcome o = run({"--keys", "Esc", "--prn", (folder_ / "no" / "such" / "folder").string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("cannot create the printer file"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
}

TEST_F(RunProgramTest, DriveOptionsMountFoldersReadOnlyWhenAsked) {
  fs::create_directories(folder_ / "data");
  std::ofstream(folder_ / "data" / "in.txt") << "mounted";
  std::string data = (folder_ / "data").string();
  // The name is given in capitals and the Linux file is in small letters, so the match ignores
  // case; the drive letter may be small too, as the next line shows.
  EXPECT_EQ(runFiles({"--drive", "D=" + data}, "READ D:\\IN.TXT").out, "mounted");
  EXPECT_EQ(runFiles({"--drive", "d=" + data}, "MAKE D:\\NEW.TXT").status, 0);
  EXPECT_EQ(fileText(folder_ / "data" / "NEW.TXT"), "made");

  Outcome refused = runFiles({"--drive", "D=" + data + ",ro"}, "MAKE D:\\OTHER.TXT");
  // DOS error 5 is "access denied". A folder mounted with ",ro" refuses new files but can still be
  // read.
  EXPECT_EQ(refused.out, "error 5");
  EXPECT_FALSE(fs::exists(folder_ / "data" / "OTHER.TXT"));
  EXPECT_EQ(runFiles({"--drive", "D=" + data + ",ro"}, "READ D:\\IN.TXT").out, "mounted");
}

TEST_F(RunProgramTest, DriveCMayBeAnotherFolder) {
  std::ofstream(folder_ / "c.txt") << "drive C";
  // A name without a drive letter is looked up on C:, so the option has to replace the folder C:
  // stands for.
  EXPECT_EQ(runFiles({"--drive", "C=" + folder_.string()}, "READ C.TXT").out, "drive C");
}

// A name or option the host quotes back reaches the terminal with its control
// characters spelled out: an OSC title sequence in a name is text, not a command.
TEST_F(RunProgramTest, QuotedNamesAndOptionsHaveTheirControlCharactersSpelledOut) {
  const std::string hostile = "x\x1B]0;owned\x07y";
  // The doubled backslashes make this the visible text: a backslash, x and two hex digits in place
  // of each control byte.
  const std::string shown = "x\\x1B]0;owned\\x07y";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--keys-file", (folder_ / hostile).string(), "--dump", dump_}, "cannot read the key script"},
      {{"--drive", "D=" + (folder_ / hostile).string(), "--keys", ""}, "cannot mount"},
      {{"--" + hostile}, "unknown option"},
      {{"--keys", "", "--dump", (folder_ / hostile / "screen").string()}, "cannot write the screen to"},
  };
  for (const Case& c : cases) {
    Outcome o = run(c.args);
    EXPECT_NE(o.status, 0) << c.says;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(shown), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\x1B'), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\x07'), std::string::npos) << o.err;
  }
}

// Past a file-size limit the dump's write fails with a message and status 1;
// the run is not ended by SIGXFSZ.
TEST_F(RunProgramTest, ADumpPastTheFileSizeLimitIsAWriteErrorNotASignal) {
  std::string errors = (folder_ / "errors.txt").string();
  // Both streams are emptied before the fork; otherwise parent and child would each hold a copy of
  // the buffered text and could write it twice.
  std::fflush(stdout);
  std::fflush(stderr);
  // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
  // without privilege, so the run gets a process of its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action for SIGXFSZ ends the process. Setting it here makes sure that surviving
    // the limit is the host's doing and not a setting inherited from whoever started the tests.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{1000, 1000};  // room for the messages, not for the dump (about 6 KB)
    setrlimit(RLIMIT_FSIZE, &limit);
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    std::vector<std::string> args = {"hostprobe", "--keys", "", "--dump", dump_};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int status = host::runProgram(static_cast<int>(args.size()), argv.data(),
                                  [] { return std::make_shared<ProbeProgram>(ProbeProgram::Ending::ReturnOnEsc); });
    std::fflush(stderr);
    // _exit leaves without the test framework's cleanup, so the child does not remove the folder
    // the parent still reads. It flushes no stdio buffers either, hence the flush before it.
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Checked before the status, which means nothing for a process that a signal ended.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(fileText(errors).find("cannot write the screen to " + dump_), std::string::npos) << fileText(errors);
}

TEST_F(RunProgramTest, ADriveFolderThatCannotBeMountedIsAUsageError) {
  std::ofstream(folder_ / "plain") << "not a folder";
  // One path does not exist and the other is a file; neither can be a drive.
  for (const fs::path& folder : {folder_ / "missing", folder_ / "plain"}) {
    Outcome o = runFiles({"--drive", "D=" + folder.string()}, "READ D:\\X");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("cannot mount " + folder.string() + " as drive D:"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // The folder itself is good, so the refusal is about the letter: T: is taken by the host's own
  // drive.
  Outcome bad = runFiles({"--drive", "T=" + folder_.string()}, "READ T:\\X");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--drive cannot mount T:"), std::string::npos) << bad.err;
}

// TYPE OUTLNK\SECRET.TXT at the prompt, and any program, finds nothing
// through a link that leads out of C:.
TEST_F(RunProgramTest, ALinkLeadingOutOfDriveCIsNotThere) {
  fs::create_directories(folder_ / "c");
  fs::create_directories(folder_ / "outside");
  std::ofstream(folder_ / "outside" / "SECRET.TXT") << "secret";
  // A link's target is relative to the folder that holds the link, so "../outside" from `c` is the
  // folder beside it, outside the mounted drive.
  fs::create_directory_symlink("../outside", folder_ / "c" / "OUTLNK");
  fs::create_symlink("../outside/SECRET.TXT", folder_ / "c" / "PRINTED.TXT");
  std::string c = "C=" + (folder_ / "c").string();
  EXPECT_EQ(runFiles({"--drive", c}, "READ OUTLNK\\SECRET.TXT").out, "error 3");
  // Error 3 is "path not found". Creating a file empties an existing one, so following this link
  // would destroy the file outside; the last check shows it untouched.
  EXPECT_EQ(runFiles({"--drive", c}, "MAKE PRINTED.TXT").out, "error 3");
  EXPECT_EQ(fileText(folder_ / "outside" / "SECRET.TXT"), "secret");
}

// T: is the executables' folder: a program may read there, never change it.
TEST_F(RunProgramTest, DriveTIsReadOnly) {
  // /proc/self/exe is a link to the running test executable, whose folder is the one T: shows.
  fs::path programs = fs::read_symlink("/proc/self/exe").parent_path();
  // "TX" and at most six digits make at most 8 characters, so the name fits the 8.3 form of DOS.
  // The process id keeps parallel runs apart in this shared folder.
  std::string name = "TX" + std::to_string(getpid() % 1000000) + ".TMP";
  fs::path file = programs / name;
  std::ofstream(file) << "original";
  // A shared_ptr runs its deleter at the end of the scope even when it holds a null pointer. The
  // files therefore go away however the test ends, which TearDown would not do, as they lie
  // outside `folder_`.
  auto removeFiles = std::shared_ptr<void>(nullptr, [=](void*) {
    fs::remove(file);
    fs::remove(programs / ("NEW" + name));
  });
  EXPECT_EQ(runFiles({}, "MAKE T:\\" + name).out, "error 5");
  EXPECT_EQ(runFiles({}, "MAKE T:\\NEW" + name).out, "error 5");
  EXPECT_FALSE(fs::exists(programs / ("NEW" + name)));
  EXPECT_EQ(runFiles({}, "READ T:\\" + name).out, "original");
  EXPECT_EQ(runFiles({}, "RDWR T:\\" + name).out, "original then error 5");
  EXPECT_EQ(fileText(file), "original");
}

TEST_F(RunProgramTest, NoMouseLeavesTheDriverOut) {
  Outcome withMouse = run({"--keys", "click:3,5 Esc", "--dump", dump_});
  // The script counts cells from 1 and the driver's cells count from 0, so a click at 3,5 shows as
  // 02,04. B0 means that no button is down any more.
  EXPECT_EQ(dumpRow(fileText(dump_), 16), "MOUSE 02,04 B0");
  Outcome without = run({"--no-mouse", "--keys", "Esc", "--dump", dump_});
  EXPECT_EQ(without.status, 0);
  EXPECT_EQ(dumpRow(fileText(dump_), 16), "");
}

}  // namespace
