#pragma once
// The system file table, whose entries are open host files and devices, and
// each program's handle table in its PSP (offset 18h), whose bytes number
// the entries its handles refer to.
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
  // Frees the handle; returns the file when it was the last handle on it.
  std::optional<OpenFile> release(uint16_t psp, uint16_t handle);
  // A new program's handle table: 0-2 CON, 3 AUX, 4 PRN, the rest unused.
  void prepare(uint16_t psp);
  // Marks every handle of the program unused (they were released).
  void clear(uint16_t psp);

  // Whether a handle that a program opened by name is still on the printer port.
  bool printerInUse(const std::string& port) const;
  int openFiles() const;  // entries open on host files

 private:
  static constexpr size_t kSystemFiles = 40;

  uint8_t entryOf(uint16_t psp, uint16_t handle) const;
  void setEntry(uint16_t psp, uint16_t handle, uint8_t entry);
  std::optional<uint16_t> freeHandle(uint16_t psp) const;
  std::optional<uint8_t> freeEntry() const;
  std::optional<uint8_t> standardEntry(const std::string& name);

  Memory& memory_;
  std::array<std::optional<OpenFile>, kSystemFiles> files_;
};

}  // namespace pc
