#pragma once
// DOS's file side: drives mounted on host folders, the system file table and
// each program's handle table (in its PSP), devices (CON, AUX, PRN, LPT1-3,
// NUL), critical errors raised through INT 24h, extended errors, and the
// fault injection tests use.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"

namespace pc {

class Arena;
struct OpenFile;

// What the console device does, provided by DOS's console code.
struct ConsoleDevice {
  std::function<uint8_t()> readCharacter;      // waits for a key, no echo
  std::function<void(uint8_t)> writeCharacter; // teletype output and the standard output copy
  std::function<bool()> keyReady = {};         // a key waits to be read
  std::function<void(std::span<const uint8_t>)> writeText = {};  // several characters; empty: one by one
};

class FileSystem {
 public:
  FileSystem(Machine& machine, ConsoleDevice console);
  ~FileSystem();

  // 0, or the host's error number when the folder cannot be opened.
  int mount(char drive, const std::filesystem::path& hostFolder, DriveAccess access = DriveAccess::ReadWrite);
  char defaultDrive() const;  // 'A'..'Z'
  bool hasDrive(char letter) const;  // a mounted drive
  void setDefaultDrive(char drive);
  int driveCount() const;     // for function 0Eh
  void setDriveState(char drive, DriveState state);
  void injectFault(const Fault& fault);
  void setPrinter(const std::string& device, std::shared_ptr<PrinterPort> port);

  // INT 21h file functions. Each takes the caller's registers and the current
  // PSP (whose handle table at offset 18h it uses) and sets the results: carry
  // clear and the result registers, or carry set with AX = DOS error code.
  void create(Regs& r, uint16_t psp);      // 3Ch
  void open(Regs& r, uint16_t psp);        // 3Dh
  void close(Regs& r, uint16_t psp);       // 3Eh
  void read(Regs& r, uint16_t psp);        // 3Fh
  void write(Regs& r, uint16_t psp);       // 40h
  void remove(Regs& r, uint16_t psp);      // 41h
  void seek(Regs& r, uint16_t psp);        // 42h
  void attributes(Regs& r, uint16_t psp);  // 43h
  // 44h: AL 00h gives the device information of a handle in DX (bit 7 set
  // for a character device; else the drive, 0 for A:), 01h sets a device's
  // (DH 0, DL bit 7 set; its binary bit 5 is kept), 06h/07h give the input/output status
  // in AL (FFh ready), 08h whether the drive in BL (0 the default) is
  // removable (AX 0) or fixed (1), 0Eh the letter last used for a drive
  // with several (AL 0: it has one), 09h the drive's attributes in DX (bit
  // 12 clear: not on a network); other AL: error 1.
  void ioctl(Regs& r, uint16_t psp);
  // 45h: a new handle in AX on the file of handle BX; both share the file's
  // position, and the file stays open until both are closed.
  void duplicateHandle(Regs& r, uint16_t psp);
  // 46h: handle CX is closed if open, then refers to the file of handle BX.
  void forceDuplicateHandle(Regs& r, uint16_t psp);
  // 67h: the program may have BX handles. More than 20 move into a block of
  // their own in the arena, owned by the program; 20 or fewer go back into
  // the PSP. Error 4 while a handle beyond the new count is open, 8 when the
  // arena has no room.
  void setHandleCount(Regs& r, uint16_t psp, Arena& arena);
  void commit(Regs& r, uint16_t psp);  // 68h
  void makeFolder(Regs& r, uint16_t psp);    // 39h
  void removeFolder(Regs& r, uint16_t psp);  // 3Ah
  void changeFolder(Regs& r, uint16_t psp);  // 3Bh
  // The drive's current folder as function 47h gives it ("" for the root).
  std::string currentFolder(char drive) const;
  void rename(Regs& r, uint16_t psp);      // 56h
  // 57h: AL 00h gives a file handle's time in CX and date in DX, 01h sets
  // them (refused on a drive or file that cannot be written).
  void fileTime(Regs& r, uint16_t psp);
  void extendedError(Regs& r);             // 59h: AX code, BH class, BL action, CH locus
  // 5Ah: the new file's unique name is written after the folder's path at DS:DX.
  void createTemporary(Regs& r, uint16_t psp);
  void createNew(Regs& r, uint16_t psp);     // 5Bh
  void extendedOpen(Regs& r, uint16_t psp);  // 6Ch: AX the handle, CX 1 opened, 2 created, 3 replaced
  // Directory search: the search's state and each entry found go to the DTA
  // (state in bytes 00h-14h, then attribute, time, date, size and name).
  void findFirst(Regs& r, FarPtr dta);     // 4Eh
  void findNext(Regs& r, FarPtr dta);      // 4Fh

  // Whether the program's standard output (handle 1) is the console, or
  // closed; else the console output functions write through the handle.
  bool outputIsConsole(uint16_t psp);
  // A new program's handle table: its parent's open handles, or for the
  // first program (its own parent) 0-2 CON, 3 AUX, 4 PRN, the rest unused.
  void prepareHandles(uint16_t psp, uint16_t parent);
  // A program ends: every handle it still has open is closed.
  void closeAll(uint16_t psp);
  int openFiles() const;

 private:
  bool inputReady(const OpenFile& file) const;
  void driveControl(Regs& r);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
