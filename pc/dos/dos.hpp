#pragma once
// DOS: INT 21h with files over host folders mounted as drives, the memory
// arena with its memory control blocks, PSPs and program execution, console
// input and output, critical errors through INT 24h, and the InDOS byte.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <memory>
#include <span>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/exec.hpp"
#include "pc/dos/program.hpp"
#include "pc/dos/typed_line.hpp"

namespace pc {

constexpr uint16_t kDosSegment = 0x0070;

enum class DriveState : uint8_t { Ready, NotReady, WriteProtected };
// A read-only drive refuses every change with "access denied", never a
// critical error; a program may still open its files in any mode, for
// reading only (see FileSystem::open).
enum class DriveAccess : uint8_t { ReadWrite, ReadOnly };
enum class FileOp : uint8_t { Open, Create, Read, Write, Seek, Close };

// A one-shot failure for tests: the next matching operation fails.
struct Fault {
  char drive = 0;          // 'A'..'Z'; 0 matches any drive
  std::string name;        // upper-case file name without drive or path; empty matches any file
  FileOp op = FileOp::Open;
  uint16_t error = 0;      // DOS error code returned in AX with carry set
  uint16_t extendedError = 0;  // what function 59h reports afterwards (0: same as error)
  int critical = -1;       // if 0..12: raise INT 24h with this error code instead
};

// Where a printer device's output goes. write returns false when the printer is not ready.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual bool write(std::span<const uint8_t> bytes) = 0;
  // A program closed the last handle it had opened on the printer by name:
  // what was written since the last job end is one print job.
  virtual void endOfJob() {}
};

class Dos : public Device {
 public:
  explicit Dos(Machine& machine);
  ~Dos() override;
  // Builds the arena and the DOS data, and points INT 20h-28h at DOS.
  void install();

  // ---- drives ----
  // Every name on the drive resolves inside the folder. Returns 0, or the
  // host's error number when the folder cannot be opened.
  int mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access = DriveAccess::ReadWrite);
  void setDefaultDrive(char drive);
  void setDriveState(char drive, DriveState state);
  void injectFault(const Fault& fault);
  // PRN, LPT1, LPT2 or LPT3.
  void setPrinter(const std::string& device, std::shared_ptr<PrinterPort> port);

  // ---- programs ----
  // Loads and runs a program under the DOS path given (for example
  // "C:\\TXEXE.EXE") with the command tail; returns its exit code. A program
  // that stays resident keeps its memory and handlers; its object is kept.
  int run(std::shared_ptr<Program> program, const std::string& dosPath, const std::string& tail);
  bool lastRunStayedResident() const;
  // What EXEC (function 4Bh) makes of a program file's bytes.
  void setProgramLoader(ProgramLoader loader);
  // What EXEC asks first whether a file is one of this system's programs;
  // returns the finder it replaces.
  NativeProgramFinder setNativeProgramFinder(NativeProgramFinder finder);
  uint16_t currentPsp() const;
  std::string currentProgramName() const;

  // ---- observation ----
  uint16_t firstMcb() const;
  FarPtr inDosAddress() const;
  uint64_t criticalPrompts() const;  // times DOS would have asked Abort, Retry, Fail
  uint64_t fileCalls() const;        // file functions served so far (IOCTL, a question, not among them)
  int openFiles() const;             // handles open on files (not devices), all programs
  // The last line of buffered input (function 0Ah) typed whole at the
  // keyboard, with the count of such lines: a line read by a call is typed
  // when the count grew during the call and the text is this one.
  const TypedLine& lastTypedLine() const;
  // Text written to standard output and standard error since the last call.
  std::string takeStandardOutput();
  // Hands that text to sink as it is written, the bytes of each write at
  // once, instead of keeping it for takeStandardOutput (a host that streams it).
  void setStandardOutputSink(std::function<void(std::span<const uint8_t>)> sink);
  // Whether that text is also written on the screen, as DOS writes its
  // console output (the default); false is as if DOS's standard output went
  // to the host alone, for a run whose answer is its output and whose screen
  // nobody sees.
  void setStandardOutputOnScreen(bool shown);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
