/*
 * Maps program handles to open files in two steps: a byte in the machine's memory gives the number
 * of an entry in an array shared by all programs. Several handles may refer to one entry, whose
 * reference count decides when release hands the file back. The table is found through the count
 * and pointer in the PSP, so prepare or inherit must set these before a program's handles are
 * used. Clearing a table does not lower reference counts, so handles in use must be released
 * first.
 */
#include "pc/dos/handle_table.hpp"

#include <algorithm>
#include <vector>

namespace pc {

namespace {

// Offsets in the PSP: the table of the first 20 handles, and the count and
// address of the table in use (function 67h may have moved it).
constexpr uint16_t kHandleTable = 0x18, kHandleCount = 0x32, kHandlePointer = 0x34;
// Lies beyond the 40 system entries, so it can never be the number of a real one.
constexpr uint8_t kUnusedHandle = 0xFF;

}  // namespace

uint16_t HandleTable::count(uint16_t psp) const { return memory_.read16(psp, kHandleCount); }

// Does not check the handle against the count; callers keep it in range.
uint8_t HandleTable::entryOf(uint16_t psp, uint16_t handle) const {
  FarPtr table = memory_.readFar(psp, kHandlePointer);
  return memory_.read8(table.seg, static_cast<uint16_t>(table.off + handle));
}

void HandleTable::setEntry(uint16_t psp, uint16_t handle, uint8_t entry) {
  FarPtr table = memory_.readFar(psp, kHandlePointer);
  memory_.write8(table.seg, static_cast<uint16_t>(table.off + handle), entry);
}

OpenFile* HandleTable::fileOf(uint16_t psp, uint16_t handle) {
  if (handle >= count(psp)) return nullptr;
  uint8_t entry = entryOf(psp, handle);
  // The byte is read from the machine's memory and could hold any value, so it is checked against
  // the array's size and for an empty entry before use.
  return entry < kSystemFiles && files_[entry] ? &*files_[entry] : nullptr;
}

std::optional<uint16_t> HandleTable::freeHandle(uint16_t psp) const {
  for (uint16_t h = 0, n = count(psp); h < n; ++h) {
    if (entryOf(psp, h) == kUnusedHandle) return h;
  }
  return std::nullopt;
}

std::optional<uint8_t> HandleTable::freeEntry() const {
  auto it = std::find_if(files_.begin(), files_.end(), [](const auto& f) { return !f; });
  if (it == files_.end()) return std::nullopt;
  return static_cast<uint8_t>(it - files_.begin());
}

bool HandleTable::hasRoom(uint16_t psp) const { return freeHandle(psp) && freeEntry(); }

uint16_t HandleTable::install(uint16_t psp, OpenFile file) {
  uint16_t handle = *freeHandle(psp);
  uint8_t entry = *freeEntry();
  // A new OpenFile starts with one reference, which stands for this handle, so none is added.
  files_[entry] = std::move(file);
  setEntry(psp, handle, entry);
  return handle;
}

std::optional<uint16_t> HandleTable::duplicate(uint16_t psp, uint16_t handle) {
  std::optional<uint16_t> copy = freeHandle(psp);
  if (copy) share(psp, handle, *copy);
  return copy;
}

void HandleTable::share(uint16_t psp, uint16_t handle, uint16_t freeTarget) { share(psp, handle, psp, freeTarget); }

void HandleTable::share(uint16_t fromPsp, uint16_t handle, uint16_t toPsp, uint16_t freeTarget) {
  uint8_t entry = entryOf(fromPsp, handle);
  // The handle must refer to an open entry, and the target must be free: its old byte is
  // overwritten without releasing anything.
  ++files_[entry]->references;
  setEntry(toPsp, freeTarget, entry);
}

std::optional<OpenFile> HandleTable::release(uint16_t psp, uint16_t handle) {
  uint8_t entry = entryOf(psp, handle);
  setEntry(psp, handle, kUnusedHandle);
  // With two handles on a file, the first release goes from 2 to 1 and returns nothing; the second
  // reaches 0 and returns the file.
  if (--files_[entry]->references > 0) return std::nullopt;
  std::optional<OpenFile> last = std::move(files_[entry]);
  // A moved-from optional still counts as filled, so without the reset the entry would never be
  // free again.
  files_[entry].reset();
  return last;
}

// The entry the standard handles of every program share for a device.
std::optional<uint8_t> HandleTable::standardEntry(const std::string& name) {
  for (uint8_t e = 0; e < kSystemFiles; ++e) {
    // The standard flag keeps apart a device that a program opened by name, which has its own
    // entry and state.
    if (files_[e] && files_[e]->standard && files_[e]->name == name) return e;
  }
  std::optional<uint8_t> e = freeEntry();
  if (!e) return e;
  OpenFile device;
  device.device = deviceNamed(name);
  device.name = name;
  device.standard = true;
  // No handle refers to it yet; prepare adds one for each. A first program's three CON handles
  // bring one entry to 3.
  device.references = 0;
  files_[*e] = std::move(device);
  return e;
}

void HandleTable::prepare(uint16_t psp) {
  static constexpr std::array<const char*, 5> kStandardDevices{"CON", "CON", "CON", "AUX", "PRN"};
  clear(psp);
  for (uint16_t handle = 0; handle < kStandardDevices.size(); ++handle) {
    std::optional<uint8_t> entry = standardEntry(kStandardDevices[handle]);
    // With the system table full, the handle simply stays unused.
    if (!entry) continue;
    ++files_[*entry]->references;
    setEntry(psp, handle, *entry);
  }
}

void HandleTable::inherit(uint16_t psp, uint16_t parent) {
  clear(psp);
  for (uint16_t handle = 0; handle < kHandlesPerProgram; ++handle) {
    // Handles keep their numbers, so the parent's handle 1 is the child's handle 1. Only the first
    // 20 are passed on, even when the parent has more.
    if (fileOf(parent, handle)) share(parent, handle, psp, handle);
  }
}

void HandleTable::clear(uint16_t psp) {
  memory_.write16(psp, kHandleCount, kHandlesPerProgram);
  memory_.writeFar(psp, kHandlePointer, FarPtr{kHandleTable, psp});
  memory_.fill(psp, kHandleTable, kHandlesPerProgram, kUnusedHandle);
}

bool HandleTable::inUseFrom(uint16_t psp, uint16_t first) const {
  for (uint16_t h = first, n = count(psp); h < n; ++h) {
    if (entryOf(psp, h) != kUnusedHandle) return true;
  }
  return false;
}

FarPtr HandleTable::moveTable(uint16_t psp, FarPtr to, uint16_t handles) {
  FarPtr from = memory_.readFar(psp, kHandlePointer);
  // Going from 20 handles to 30 copies 20 and marks 10 unused. Going from 30 to 20 drops the last
  // 10 without releasing them, so inUseFrom must have found them free.
  uint16_t kept = std::min(count(psp), handles);
  std::vector<uint8_t> entries(handles, kUnusedHandle);
  // Read through the old pointer, so this must come before the PSP is given the new address.
  for (uint16_t h = 0; h < kept; ++h) entries[h] = entryOf(psp, h);
  memory_.write(to.seg, to.off, entries);
  memory_.write16(psp, kHandleCount, handles);
  memory_.writeFar(psp, kHandlePointer, to);
  return from;
}

FarPtr HandleTable::ownTable(uint16_t psp) { return FarPtr{kHandleTable, psp}; }

bool HandleTable::printerInUse(const std::string& port) const {
  return std::any_of(files_.begin(), files_.end(), [&](const auto& f) {
    // Standard entries are left out, since programs hold PRN from the start without having opened
    // it.
    return f && !f->standard && f->device && f->device->port == port;
  });
}

int HandleTable::openFiles() const {
  // Counts entries, not handles: a file with two handles counts once.
  return static_cast<int>(std::count_if(files_.begin(), files_.end(), [](const auto& f) { return f && !f->device; }));
}

}  // namespace pc
