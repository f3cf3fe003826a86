#pragma once
// The system file table, whose entries are open host files and devices, and
// each program's handle table, whose bytes number the entries its handles
// refer to: the 20 bytes at offset 18h of its PSP, or the block function 67h
// gave it (the PSP holds the count at 32h and the table's address at 34h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pc/core/memory.hpp"
#include "pc/dos/drive_path.hpp"
#include "pc/dos/file_access.hpp"
#include "pc/dos/file_host.hpp"
#include "pc/dos/read_cache.hpp"

namespace pc {

constexpr uint16_t kHandlesPerProgram = 20;

// One entry of the system file table: an open host file or a device.
struct OpenFile {
  std::optional<DeviceName> device;
  HostFile host;
  ReadCache cache;  // of host's bytes
  char drive = 0;
  std::string name;  // upper case, without drive or folder
  uint8_t access = kReadWriteAccess;
  bool writeRefused = false;  // the host would not let it be written
  bool standard = false;      // shared by the standard handles of programs
  bool binary = false;        // a device set to binary (raw) mode through 44h AL 01h
  uint32_t position = 0;
  int references = 1;  // handles that refer to the entry
};

class HandleTable {
 public:
  explicit HandleTable(Memory& memory) : memory_(memory) {}

  // The file a program's handle refers to; null for a handle not in use.
  OpenFile* fileOf(uint16_t psp, uint16_t handle);
  // Whether the program has a free handle and the table a free entry.
  bool hasRoom(uint16_t psp) const;
  // Gives an opened file the lowest free handle; hasRoom said there is one.
  uint16_t install(uint16_t psp, OpenFile file);
  // Another handle of the program on the same open file, which then counts
  // one more reference: the lowest free handle, or none when all are in use.
  std::optional<uint16_t> duplicate(uint16_t psp, uint16_t handle);
  // Makes a free handle of the program refer to the file of another one.
  void share(uint16_t psp, uint16_t handle, uint16_t freeTarget);
  // Frees the handle; returns the file when it was the last handle on it.
  std::optional<OpenFile> release(uint16_t psp, uint16_t handle);
  // A new program's handle table: 0-2 CON, 3 AUX, 4 PRN, the rest unused.
  void prepare(uint16_t psp);
  // A child's handle table: the handles its parent has open refer to the
  // same files, so that a parent can redirect what its child reads or writes.
  void inherit(uint16_t psp, uint16_t parent);
  // Marks every handle of the program unused (they were released), in the
  // 20 handles of its PSP.
  void clear(uint16_t psp);

  uint16_t count(uint16_t psp) const;  // the program's handles
  // Whether one of the program's handles from `first` on is in use.
  bool inUseFrom(uint16_t psp, uint16_t first) const;
  // The program's handles now live at `to`, as many as asked (the first of
  // them as they were, the rest unused); returns where they lived before.
  FarPtr moveTable(uint16_t psp, FarPtr to, uint16_t handles);
  // Where the 20 handles of the PSP itself are.
  static FarPtr ownTable(uint16_t psp);

  // Whether a handle that a program opened by name is still on the printer port.
  bool printerInUse(const std::string& port) const;
  int openFiles() const;  // entries open on host files

 private:
  static constexpr size_t kSystemFiles = 40;

  uint8_t entryOf(uint16_t psp, uint16_t handle) const;
  void setEntry(uint16_t psp, uint16_t handle, uint8_t entry);
  std::optional<uint16_t> freeHandle(uint16_t psp) const;
  std::optional<uint8_t> freeEntry() const;
  void share(uint16_t fromPsp, uint16_t handle, uint16_t toPsp, uint16_t freeTarget);
  std::optional<uint8_t> standardEntry(const std::string& name);

  Memory& memory_;
  std::array<std::optional<OpenFile>, kSystemFiles> files_;
};

}  // namespace pc
