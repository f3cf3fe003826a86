// Where each tool's OUTPUT goes, by what OUTPUT is: a new or regular file is
// replaced through a temporary file, a link is written through to its file,
// a device or FIFO is written directly, a folder is refused; and no temporary
// file stays behind after a failure or a signal. Inputs that are folders are
// refused in one line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "programs/kinds/kinds.hpp"
#include "tests/tools/tool_fixture.hpp"
#include "tools/output_file/temporary_file.hpp"

namespace txtest {
namespace {

namespace fs = std::filesystem;
using kinds::ProgramKind;

enum class Tool { kTxhc, kTxbind, kTxmanual };

// The shell command in the standard output test starts with this path; the other tests reach the
// tools through the fixture's calls.
const char* ProgramOf(Tool tool) {
  switch (tool) {
    case Tool::kTxhc: return TX_TXHC;
    case Tool::kTxbind: return TX_TXBIND;
    case Tool::kTxmanual: return TX_TXMANUAL;
  }
  return "";
}

// The tests expect this name at the very start of an error line, and it also ends the name of each
// parameterised test, so it must keep to letters, digits and underscores as GoogleTest demands.
std::string NameOf(Tool tool) {
  switch (tool) {
    case Tool::kTxhc: return "txhc";
    case Tool::kTxbind: return "txbind";
    case Tool::kTxmanual: return "txmanual";
  }
  return "";
}

// The first screen holds a link that names the second one, so the source needs both screens. SetUp
// compiles it and stops the test if that fails.
constexpr const char* kSource = "WINDOW 2 2 30 3\nSCREEN MENU\nTEXT\n see [the help>HELP]\nEND\nSCREEN HELP\n";
// The execute bits tell a copied mode from a fresh one: a new file starts from 0666, which has
// none, so no umask can turn it into 0751.
constexpr mode_t kProgramMode = 0751;

// Every file, folder and link under the folder, by relative path; links are
// not followed.
std::set<std::string> Entries(const fs::path& folder) {
  // A set makes the comparison independent of the order in which the folder is walked, which is
  // unspecified.
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries.insert(entry.path().lexically_relative(folder).string());
  }
  return entries;
}

// The set is taken by value, so a caller can pass inputs_ and find it unchanged afterwards.
std::set<std::string> With(std::set<std::string> entries, std::initializer_list<std::string> more) {
  entries.insert(more);
  return entries;
}

// stat follows links, so for a link this is the mode of the file it leads to. The mask drops the
// file type: 0100600 for a regular file becomes 0600. If stat fails, the test is marked as failed
// and the result is 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. With a umask
// of 022 the result is 0666 & ~022 = 0644. The mask belongs to the whole process, so no other
// thread should create files between the two calls.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Reads a FIFO in a thread of its own until its writer closes it. The FIFO
// is opened at once, so that the tool's open for writing does not wait; a
// reader that waits 10 s for data gives up rather than hang the test.
class FifoReader {
 public:
  // With O_NONBLOCK the open for reading returns although there is no writer yet. The thread is
  // started in the body, when fd_ and bytes_ are already initialised, because it uses both.
  explicit FifoReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {
    thread_ = std::thread([this] { read(); });
  }
  ~FifoReader() { bytes(); }
  // The join comes first: until the thread has ended it may still append to bytes_ or read from
  // fd_. A second call, such as the one from the destructor, finds no thread to join and fd_ at
  // -1, and returns the same bytes.
  std::vector<uint8_t> bytes() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return bytes_;
  }

 private:
  void read() {
    for (;;) {
      pollfd wait{fd_, POLLIN, 0};
      // A result of 0 is the timeout and a negative one an error; either ends the reading with
      // what has come so far. The 10 s start afresh with each pass, so a slow writer that keeps
      // sending is not cut off.
      if (::poll(&wait, 1, 10000) <= 0) return;
      uint8_t buffer[4096];
      ssize_t n = ::read(fd_, buffer, sizeof buffer);
      // A count of 0 means that the last writer has closed the FIFO, which is the normal end.
      // EAGAIN and EINTR only mean that there is nothing to read at this moment, so the loop goes
      // back to poll.
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
      if (n > 0) bytes_.insert(bytes_.end(), buffer, buffer + n);
    }
  }

  int fd_;
  std::vector<uint8_t> bytes_;
  std::thread thread_;
};

// How a tool run under a file-size limit ended, and what it said.
struct LimitedRun {
  bool exited = false;  // false: a signal ended it
  int status = -1;
  std::string err;
};

// Runs the tool's program with RLIMIT_FSIZE at `limit` bytes, as after
// `ulimit -f`, and the signals' actions as a shell leaves them; its standard
// output goes to the file `out`.
LimitedRun RunUnderFileSizeLimit(Tool tool, const std::vector<std::string>& args, rlim_t limit,
                                 const std::string& out) {
  int report[2];
  if (::pipe(report) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(report[1], STDERR_FILENO);
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit fileSize{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    std::vector<char*> argv{const_cast<char*>(ProgramOf(tool))};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(report[1]);
  LimitedRun run;
  char buffer[512];
  while (ssize_t n = ::read(report[0], buffer, sizeof buffer)) {
    if (n < 0) break;
    run.err.append(buffer, static_cast<size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return run;
}

// Each test body runs once per tool. The tests compare the folder's entries with inputs_ plus the
// names they expect, so a forgotten temporary file shows up under whatever name it has.
class OutputKinds : public ToolTest, public ::testing::WithParamInterface<Tool> {
 protected:
  void SetUp() override {
    writeText("in.txh", kSource);
    // The help file is an input of txbind, so nothing below makes sense without it; hence ASSERT
    // rather than EXPECT.
    ASSERT_EQ(txhc({path("in.txh"), path("in.hlp")}).status, 0);
    writeBytes("txexem.exe", ViewerBytes<ProgramKind::kTxExeM>());
    writeBytes("txdocs.exe", ViewerBytes<ProgramKind::kTxDocs>());
    ::chmod(path("txexem.exe").c_str(), kProgramMode);
    ::chmod(path("txdocs.exe").c_str(), kProgramMode);
    writeText("manual.txt", "%title A manual\nIts only line.\n");
    // Taken last, so that it covers every file made above, in.hlp included, even for a tool that
    // does not read it.
    inputs_ = Entries(folder_.path());
  }

  // The order is that of the command line: for the two binding tools the program comes first, then
  // what is added to it. The output name is not included; write() appends it.
  std::vector<std::string> inputs() const {
    switch (GetParam()) {
      case Tool::kTxhc: return {path("in.txh")};
      case Tool::kTxbind: return {path("txexem.exe"), path("in.hlp")};
      case Tool::kTxmanual: return {path("txdocs.exe"), path("manual.txt")};
    }
    return {};
  }
  // Takes the arguments as they are, so that a test can also pass inputs that write() would not
  // choose.
  static ToolRun run(Tool tool, std::vector<std::string> args) {
    switch (tool) {
      case Tool::kTxhc: return txhc(args);
      case Tool::kTxbind: return txbind(args);
      case Tool::kTxmanual: return txmanual(args);
    }
    return {};
  }
  ToolRun write(const std::string& output) const {
    std::vector<std::string> args = inputs();
    args.push_back(output);
    return run(GetParam(), args);
  }
  // What the tool writes to a new regular file of this name (a bound copy
  // carries its file name).
  std::vector<uint8_t> expected(const std::string& name) const {
    // The reference copy goes to a folder of its own, so that making it adds nothing to the
    // entries the tests compare.
    HostFolder elsewhere;
    ToolRun done = write((elsewhere.path() / name).string());
    EXPECT_EQ(done.status, 0) << done.err;
    std::vector<uint8_t> out;
    EXPECT_EQ(txhc::ReadHostFile(elsewhere.path() / name, out), "");
    EXPECT_FALSE(out.empty());
    return out;
  }
  // A bound program runs like the program it was made from; a help file is
  // a new file.
  mode_t toolMode() const { return GetParam() == Tool::kTxhc ? NewFileMode() : kProgramMode; }
  std::set<std::string> entries() const { return Entries(folder_.path()); }

  std::set<std::string> inputs_;
};

TEST_P(OutputKinds, ANewFileIsWrittenInFullAndNothingBesideIt) {
  // A link where an earlier txmanual put its fixed-name partial file.
  writeText("victim.txt", "not to be touched");
  ::chmod(path("victim.txt").c_str(), 0600);
  fs::create_symlink("victim.txt", folder_.path() / "new.exe.partial");
  // Taken after the link and its victim exist, so that only new.exe may be added. Had the tool
  // opened new.exe.partial, the write would have gone through the link into victim.txt, which the
  // last checks would show.
  std::set<std::string> before = entries();

  ToolRun done = write(path("new.exe"));
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(bytes("new.exe"), expected("new.exe"));
  EXPECT_EQ(ModeOf(path("new.exe")), toolMode());
  EXPECT_EQ(entries(), With(before, {"new.exe"}));
  std::vector<uint8_t> victim = bytes("victim.txt");
  EXPECT_EQ(std::string(victim.begin(), victim.end()), "not to be touched");
  EXPECT_EQ(ModeOf(path("victim.txt")), 0600u);
}

TEST_P(OutputKinds, AnExistingFileIsReplaced) {
  // The old file gets mode 0600, which differs from 0751 and from the 0644 that a umask of 022
  // gives, so a mode kept from the old file would be noticed.
  writeText("old.exe", "an earlier output");
  ::chmod(path("old.exe").c_str(), 0600);
  ToolRun done = write(path("old.exe"));
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(bytes("old.exe"), expected("old.exe"));
  EXPECT_EQ(ModeOf(path("old.exe")), toolMode()) << "as a new file gets it";
  EXPECT_EQ(entries(), With(inputs_, {"old.exe"}));
}

TEST_P(OutputKinds, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  writeText("sub/target.exe", "an earlier output");
  // The link's target is relative, so it has to be resolved from the folder of the link and not
  // from the working directory of the tool.
  fs::create_symlink("sub/target.exe", folder_.path() / "link.exe");
  fs::create_symlink("link.exe", folder_.path() / "again.exe");

  ToolRun done = write(path("link.exe"));
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "link.exe"));
  EXPECT_EQ(fs::read_symlink(folder_.path() / "link.exe"), "sub/target.exe");
  // The reference is made under the name link.exe, not target.exe: a bound copy carries the name
  // given on the command line, not that of the file the link leads to.
  EXPECT_EQ(bytes("sub/target.exe"), expected("link.exe"));
  EXPECT_EQ(ModeOf(path("sub/target.exe")), toolMode());

  // The path is now again.exe, link.exe, sub/target.exe. Both links must survive, and the bytes
  // change once more because the given name is now again.exe.
  ASSERT_EQ(write(path("again.exe")).status, 0) << "a link to a link";
  EXPECT_EQ(fs::read_symlink(folder_.path() / "again.exe"), "link.exe");
  EXPECT_EQ(bytes("sub/target.exe"), expected("again.exe"));
  // Entries goes into subfolders, so this also catches a temporary file left in sub, beside the
  // real target.
  EXPECT_EQ(entries(), With(inputs_, {"link.exe", "again.exe", "sub", "sub/target.exe"}));
}

TEST_P(OutputKinds, ALinkToNoFileIsRefused) {
  fs::create_symlink("missing.exe", folder_.path() / "link.exe");
  ToolRun done = write(path("link.exe"));
  EXPECT_EQ(done.status, 1);
  EXPECT_NE(done.err.find(path("link.exe") + ": cannot write: it is a symbolic link to a file that does not exist"),
            std::string::npos)
      << done.err;
  // The absence of missing.exe here shows that the tool did not create the file the link names.
  EXPECT_EQ(entries(), With(inputs_, {"link.exe"}));
}

TEST_P(OutputKinds, AFifoIsWrittenDirectly) {
  ASSERT_EQ(::mkfifo(path("pipe.exe").c_str(), 0600), 0);
  // Made before the reader starts, so that the reader's 10 s are not used up by this extra run of
  // the tool.
  std::vector<uint8_t> wanted = expected("pipe.exe");
  FifoReader reader(path("pipe.exe"));
  // The reader must exist by now: an open of a FIFO for writing waits until someone has it open
  // for reading.
  ToolRun done = write(path("pipe.exe"));
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(reader.bytes(), wanted);
  EXPECT_EQ(fs::status(folder_.path() / "pipe.exe").type(), fs::file_type::fifo);
  EXPECT_EQ(entries(), With(inputs_, {"pipe.exe"}));
}

TEST_P(OutputKinds, DevNullIsWrittenDirectlyAndStaysADevice) {
  struct stat before {}, after {};
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  ToolRun done = write("/dev/null");
  EXPECT_EQ(done.status, 0) << done.err;
  ASSERT_EQ(::stat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  // A file renamed over the device would have another inode, so equal inode and device numbers
  // show that the node itself was left in place.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(entries(), inputs_);
}

// The program's /dev/stdout leads, through /proc, to a pipe that has no path.
TEST_P(OutputKinds, StandardOutputThatIsAPipeIsWrittenDirectly) {
  std::string command = ProgramOf(GetParam());
  // The quotes keep an input path with blanks in it together as one argument in the shell.
  for (const std::string& input : inputs()) command += " '" + input + "'";
  FILE* pipe = ::popen((command + " /dev/stdout").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<uint8_t> out;
  uint8_t buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.insert(out.end(), buffer, buffer + n);
  int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The name is the last part of /dev/stdout as given, so a bound copy carries "stdout" whatever
  // the link leads to.
  EXPECT_EQ(out, expected("stdout"));
  EXPECT_EQ(entries(), inputs_);
}

TEST_P(OutputKinds, AFullDeviceIsAFailureInOneLine) {
  // This device can be opened, but a write to it fails with "No space left on device". Not every
  // platform has it, hence the skip.
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ToolRun done = write("/dev/full");
  EXPECT_EQ(done.status, 1);
  // A position of 0 means that the message opens the output; with the count of one newline below,
  // nothing else can stand before it or on a second line.
  EXPECT_EQ(done.err.find(NameOf(GetParam()) + ": /dev/full: cannot write: No space left on device"), 0u) << done.err;
  EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(entries(), inputs_);
}

TEST_P(OutputKinds, AFolderIsRefusedDirectlyOrThroughALink) {
  fs::create_directory(folder_.path() / "dir.exe");
  fs::create_symlink("dir.exe", folder_.path() / "link.exe");
  // The message must name the path as it was given, so for link.exe it names the link and not
  // dir.exe.
  for (const std::string& output : {path("dir.exe"), path("link.exe")}) {
    ToolRun done = write(output);
    EXPECT_EQ(done.status, 1) << output;
    EXPECT_NE(done.err.find(output + ": cannot write: Is a directory"), std::string::npos) << done.err;
  }
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "link.exe"));
  EXPECT_EQ(entries(), With(inputs_, {"dir.exe", "link.exe"}));
}

// A write that fails half way (the file size limit of a child process)
// leaves the earlier file and no temporary file.
TEST_P(OutputKinds, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
  writeText("old.exe", "an earlier output");
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  // The size limit cannot be raised again by an ordinary process, so it is set in a child.
  // Assertions that fail there would not reach this process; the child therefore sends its result
  // through the pipe and leaves by _exit, without running the clean-up copied from its parent.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // No regular file may grow beyond 40 bytes. With SIGXFSZ ignored, a write past that point
    // fails with "File too large" instead of ending the process. Programs started by the child
    // inherit both settings.
    rlimit limit{40, 40};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ToolRun done = write(path("old.exe"));
    // The status comes first, so a failure with status 1 reads "1 " and then the error text; the
    // parent checks those two characters.
    std::string message = std::to_string(done.status) + " " + done.err;
    ssize_t ignored = ::write(report[1], message.data(), message.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(report[1]);
  std::string message;
  char buffer[512];
  // The read returns 0 only when every write end is closed, which is why the parent closed its own
  // first. Reading before waitpid means that a long message cannot fill the pipe and block the
  // child.
  while (ssize_t n = ::read(report[0], buffer, sizeof buffer)) {
    if (n < 0) break;
    message.append(buffer, static_cast<size_t>(n));
  }
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(message.substr(0, 2), "1 ") << message;
  EXPECT_NE(message.find(path("old.exe") + ": cannot write: File too large"), std::string::npos) << message;
  std::vector<uint8_t> old = bytes("old.exe");
  EXPECT_EQ(std::string(old.begin(), old.end()), "an earlier output");
  EXPECT_EQ(entries(), With(inputs_, {"old.exe"}));
}

// The tool itself under a file-size limit: the write that passes it fails
// like any other, in one line; the earlier file stays, no temporary file.
TEST_P(OutputKinds, UnderAFileSizeLimitTheWriteFailsInOneLineAndLeavesNoTemporaryFile) {
  writeText("old.exe", "an earlier output");
  std::vector<std::string> args = inputs();
  args.push_back(path("old.exe"));
  LimitedRun done = RunUnderFileSizeLimit(GetParam(), args, 40, "/dev/null");
  EXPECT_TRUE(done.exited) << "ended by signal " << done.status;
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.err.find(NameOf(GetParam()) + ": " + path("old.exe") + ": cannot write: File too large"), 0u) << done.err;
  EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
  std::vector<uint8_t> old = bytes("old.exe");
  EXPECT_EQ(std::string(old.begin(), old.end()), "an earlier output");
  EXPECT_EQ(entries(), With(inputs_, {"old.exe"}));
}

TEST_P(OutputKinds, AnInputThatIsAFolderIsNamedInOneLine) {
  fs::create_directory(folder_.path() / "folder");
  writeText("old.exe", "an earlier output");
  std::vector<std::string> args = inputs();
  for (size_t k = 0; k < args.size(); ++k) {
    // A fresh copy for each round, so that exactly one input is a folder: one round for txhc, two
    // for the others.
    std::vector<std::string> given = args;
    given[k] = path("folder");
    given.push_back(path("old.exe"));
    ToolRun done = run(GetParam(), given);
    EXPECT_EQ(done.status, 1) << "input " << k;
    EXPECT_EQ(done.err.find(NameOf(GetParam()) + ": " + path("folder") + ": not a regular file"), 0u) << done.err;
    EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
  }
  // An output that already exists must survive a refused input, so the old text is still expected
  // after all the rounds.
  std::vector<uint8_t> old = bytes("old.exe");
  EXPECT_EQ(std::string(old.begin(), old.end()), "an earlier output");
  EXPECT_EQ(entries(), With(inputs_, {"folder", "old.exe"}));
}

INSTANTIATE_TEST_SUITE_P(EveryTool, OutputKinds, ::testing::Values(Tool::kTxhc, Tool::kTxbind, Tool::kTxmanual),
                         [](const ::testing::TestParamInfo<Tool>& info) { return NameOf(info.param); });

// A signal that ends the process while the temporary file exists removes it
// and still ends the process by that signal; the earlier file stays.
class EndingSignal : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, RemovesTheTemporaryFile) {
  writeText("out.hlp", "an earlier output");
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child uses the class directly, because a tool would finish too soon to be caught while
    // its temporary file exists.
    txoutput::TemporaryFile temporary;
    // On a failure the child ends without writing to the pipe; the parent then reads 0 bytes and
    // reports it.
    if (temporary.create(path("out.hlp")) != 0 || temporary.write("partial", 7) != 0) ::_exit(3);
    std::string made = temporary.path().string();
    // The path is sent only after create and write have succeeded, so its arrival tells the parent
    // that the file is there and the signal may be sent.
    ssize_t ignored = ::write(report[1], made.data(), made.size());
    (void)ignored;
    ::close(report[1]);
    // pause returns when a handler returns, so the loop keeps the child alive; only a real ending
    // by the signal gets it out.
    for (;;) ::pause();
  }
  ::close(report[1]);
  char buffer[4096];
  ssize_t n = ::read(report[0], buffer, sizeof buffer);
  ::close(report[0]);
  ASSERT_GT(n, 0) << "the child made no temporary file";
  fs::path made(std::string(buffer, static_cast<size_t>(n)));
  EXPECT_TRUE(fs::exists(made));
  // The temporary file must be in the folder of its target, since a rename works only within one
  // file system.
  EXPECT_EQ(made.parent_path(), folder_.path());
  // The nine characters are a dot, the seven of "out.hlp" and another dot; what follows is left
  // open.
  EXPECT_EQ(made.filename().string().substr(0, 9), ".out.hlp.");

  ASSERT_EQ(::kill(child, GetParam()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A handler that removed the file and then called exit would fail here: the parent must see the
  // signal itself as the cause of death.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_FALSE(fs::exists(made));
  EXPECT_EQ(files(), std::vector<std::string>{"out.hlp"});
  std::vector<uint8_t> old = bytes("out.hlp");
  EXPECT_EQ(std::string(old.begin(), old.end()), "an earlier output");
}

// SIGHUP is what remains when the other two do not match, so a signal added to the list below
// needs a branch here, or two tests would get the same name.
std::string SignalName(const ::testing::TestParamInfo<int>& info) {
  return info.param == SIGINT ? "SIGINT" : info.param == SIGTERM ? "SIGTERM" : "SIGHUP";
}

INSTANTIATE_TEST_SUITE_P(EachSignal, EndingSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP), SignalName);

// This fixture shares its short name with the class under test, which is why the test body writes
// txoutput::TemporaryFile in full.
class TemporaryFile : public ToolTest {};

// Once the file is renamed into place or removed, the signals act as before.
TEST_F(TemporaryFile, TheSignalsActAsBeforeOnceItIsGone) {
  // With a null new action, sigaction only reports the current one and changes nothing.
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  {
    txoutput::TemporaryFile temporary;
    ASSERT_EQ(temporary.create(path("out.hlp")), 0);
    struct sigaction during {};
    ::sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
    // The file is moved into place inside the block, so by the time the signals are looked at
    // again both this call and the destructor have run.
    ASSERT_EQ(temporary.replaceTarget(0644), 0);
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  EXPECT_EQ(files(), std::vector<std::string>{"out.hlp"});
}

class FileSizeLimit : public ToolTest {};

// Standard output that is a file under the limit: the short write is said,
// not taken for success.
TEST_F(FileSizeLimit, TxhcToStandardOutputSaysTheWriteFailed) {
  writeText("in.txh", kSource);
  LimitedRun done = RunUnderFileSizeLimit(Tool::kTxhc, {path("in.txh"), "-"}, 40, path("out.hlp"));
  EXPECT_TRUE(done.exited) << "ended by signal " << done.status;
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.err, "txhc: standard output: cannot write: File too large\n");
}

}  // namespace
}  // namespace txtest
