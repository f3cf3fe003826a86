#pragma once
// The DOS and BIOS services the prompt calls, as small typed wrappers over
// INT 21h and INT 10h. They work through the prompt's own data block: its
// line buffer, its DTA, a text buffer and a transfer buffer for file bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/core/machine.hpp"
#include "screen/dos_file_calls.hpp"

namespace prompt {

// Where the prompt keeps things in its data block (offsets).
struct PromptData {
  static constexpr uint16_t kTransfer = 0x0000;  // file bytes, kTransferSize of them
  static constexpr uint16_t kTransferSize = 0x8000;
  static constexpr uint16_t kLine = 0x8000;      // function 0Ah buffer: maximum, count, text, CR
  static constexpr uint8_t kLineMaximum = 128;
  static constexpr uint16_t kDta = 0x8100;
  static constexpr uint16_t kName = 0x8180;      // an ASCIZ name for DOS
  static constexpr uint16_t kText = 0x8200;      // text on its way to standard output
  static constexpr uint16_t kTextSize = 0x0400;
  static constexpr uint16_t kExecBlock = 0x8600;  // EXEC's parameter block
  static constexpr uint16_t kTail = 0x8610;       // the command tail: length, text, CR
  static constexpr uint16_t kFirstFcb = 0x8690;   // the tail's first two names, parsed
  static constexpr uint16_t kSecondFcb = 0x86C0;
  static constexpr uint16_t kParagraphs = 0x900;  // with the 1 KB stack at the top
};

struct DosVersion {
  uint8_t major = 0;
  uint8_t minor = 0;
};

// One entry that a directory search found, as the DTA holds it.
struct FoundEntry {
  std::string name;  // "TXDOCS.EXE"
  uint8_t attributes = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
};

class DosServices {
 public:
  DosServices(pc::Machine& machine, uint16_t dataSeg) : machine_(machine), files_(machine), dataSeg_(dataSeg) {}

  // ---- console and screen ----
  void write(std::string_view text);  // to standard output (handle 1)
  std::string readLine();             // function 0Ah, without the CR
  // Whether the line readLine read last was typed whole at the keyboard:
  // no key of it, and no byte of its buffer, came from DOS code.
  bool lastLineTyped() const { return lineTyped_; }
  void clearScreen();                 // blank the active page, cursor home

  // ---- drives, version, memory ----
  char currentDrive();                // 'A'..'Z'
  void selectDrive(char letter);
  // The drive's current folder as "C:\SUB\DEEPER" ("C:\" at its root); 0 or
  // the DOS error code (15 for a drive that is not there).
  uint16_t currentFolder(char letter, std::string& folder);
  uint16_t changeFolder(std::string_view path);  // function 3Bh
  DosVersion version();
  uint32_t largestFreeBlock();        // in bytes

  // ---- files; each returns 0 or the DOS error code ----
  uint16_t openForReading(std::string_view name, uint16_t& handle);
  // Whether the handle is on a character device (CON, NUL, PRN ...), not a file.
  bool isDevice(uint16_t handle);
  // Reads up to the transfer buffer's size; count is what came.
  uint16_t readChunk(uint16_t handle, uint16_t& count);
  std::vector<uint8_t> transferred(uint16_t count) const;  // a copy of what came
  uint16_t writeTransferred(uint16_t count);  // from the transfer buffer to standard output
  void close(uint16_t handle);
  uint16_t attributes(std::string_view name, uint16_t& attributes);
  // A file for standard output: made anew (3Ch), or opened and its end sought
  // (3Dh, 42h) when `append` and it is there.
  uint16_t openForOutput(std::string_view name, bool append, uint16_t& handle);
  // Function 5Ah: a new file of a name of DOS's choosing in the folder ("C:\\TMP\\").
  uint16_t createTemporary(std::string_view folder, std::string& name, uint16_t& handle);
  uint16_t remove(std::string_view name);                     // 41h
  uint16_t duplicate(uint16_t handle, uint16_t& copy);        // 45h
  uint16_t forceDuplicate(uint16_t handle, uint16_t onto);    // 46h: onto becomes what handle is

  // ---- keyboard ----
  char readKey();  // function 08h: one key from standard input, not shown
  // Whether the next key waiting in the BIOS buffer is Ctrl-C, which it then
  // takes (INT 16h 01h, 00h); any other key stays.
  bool takeCtrlC();

  // ---- programs ----
  // Function 4B00h: runs the program file with the command tail (" /B x"),
  // its first two names parsed into FCBs, in the prompt's environment.
  // Returns 0 or the DOS error code.
  uint16_t execute(std::string_view path, std::string_view tail);
  // ---- memory: functions 48h and 49h; 0 or the DOS error code ----
  uint16_t allocate(uint16_t paragraphs, uint16_t& segment);
  void release(uint16_t segment);
  // Function 4Dh: the exit code of the program that ended last.
  uint8_t childExitCode();

  // ---- directory search, in the prompt's DTA ----
  uint16_t findFirst(std::string_view pattern, uint8_t attributes, FoundEntry& entry);
  uint16_t findNext(FoundEntry& entry);

 private:
  void putName(std::string_view name);
  void putTail(std::string_view tail);
  void parseIntoFcb(uint16_t& from, uint16_t fcb);
  FoundEntry foundEntry() const;
  uint16_t call(pc::Regs& r);  // INT 21h; 0 or the error code

  pc::Machine& machine_;
  screen::DosFileCalls files_;
  bool lineTyped_ = false;
  uint16_t dataSeg_;
};

}  // namespace prompt
