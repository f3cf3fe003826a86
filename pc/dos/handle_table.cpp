/*
 * Links a program's handles to open files in two steps: a byte in its PSP numbers an entry, and
 * that entry in a table shared by all programs holds the file. An entry counts the handles that
 * refer to it and is freed when the last is released. The standard devices have entries of their
 * own, found by name and shared between programs.
 */
#include "pc/dos/handle_table.hpp"

#include <algorithm>

namespace pc {

namespace {

constexpr uint16_t kHandleTable = 0x18;  // offset in the PSP
constexpr uint8_t kUnusedHandle = 0xFF;

}  // namespace

uint8_t HandleTable::entryOf(uint16_t psp, uint16_t handle) const {
  return memory_.read8(psp, static_cast<uint16_t>(kHandleTable + handle));
}

void HandleTable::setEntry(uint16_t psp, uint16_t handle, uint8_t entry) {
  memory_.write8(psp, static_cast<uint16_t>(kHandleTable + handle), entry);
}

OpenFile* HandleTable::fileOf(uint16_t psp, uint16_t handle) {
  if (handle >= kHandlesPerProgram) return nullptr;
  uint8_t entry = entryOf(psp, handle);
  // The byte lies in memory the program can write, so it is checked before use: FFh, any other
  // number from 40 up and the number of an empty entry all give null.
  return entry < kSystemFiles && files_[entry] ? &*files_[entry] : nullptr;
}

std::optional<uint16_t> HandleTable::freeHandle(uint16_t psp) const {
  for (uint16_t h = 0; h < kHandlesPerProgram; ++h) {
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
  // Neither result is tested, so hasRoom must have been true just before. The file's count is
  // expected to be 1 already, for the handle set here.
  uint16_t handle = *freeHandle(psp);
  uint8_t entry = *freeEntry();
  files_[entry] = std::move(file);
  setEntry(psp, handle, entry);
  return handle;
}

// The handle must be one for which fileOf gives a file, as neither its range nor its entry is
// checked here.
std::optional<OpenFile> HandleTable::release(uint16_t psp, uint16_t handle) {
  uint8_t entry = entryOf(psp, handle);
  setEntry(psp, handle, kUnusedHandle);
  if (--files_[entry]->references > 0) return std::nullopt;
  std::optional<OpenFile> last = std::move(files_[entry]);
  // A moved-from optional still counts as filled, so without the reset freeEntry would never offer
  // this entry again.
  files_[entry].reset();
  return last;
}

// The entry the standard handles of every program share for a device.
std::optional<uint8_t> HandleTable::standardEntry(const std::string& name) {
  for (uint8_t e = 0; e < kSystemFiles; ++e) {
    // The standard flag keeps apart a device that a program opened by name, which has an entry of
    // its own.
    if (files_[e] && files_[e]->standard && files_[e]->name == name) return e;
  }
  std::optional<uint8_t> e = freeEntry();
  if (!e) return e;
  OpenFile device;
  device.device = deviceNamed(name);
  device.name = name;
  device.standard = true;
  // Starts at 0 because prepare adds one for each handle: the first program's three CON handles
  // bring it to 3, the next program's to 6.
  device.references = 0;
  files_[*e] = std::move(device);
  return e;
}

void HandleTable::prepare(uint16_t psp) {
  static constexpr std::array<const char*, 5> kStandardDevices{"CON", "CON", "CON", "AUX", "PRN"};
  clear(psp);
  for (uint16_t handle = 0; handle < kStandardDevices.size(); ++handle) {
    std::optional<uint8_t> entry = standardEntry(kStandardDevices[handle]);
    // With the table full the handle stays unused, as clear left it.
    if (!entry) continue;
    ++files_[*entry]->references;
    setEntry(psp, handle, *entry);
  }
}

void HandleTable::clear(uint16_t psp) { memory_.fill(psp, kHandleTable, kHandlesPerProgram, kUnusedHandle); }

bool HandleTable::printerInUse(const std::string& port) const {
  return std::any_of(files_.begin(), files_.end(), [&](const auto& f) {
    // Standard entries are passed over, since a program holds PRN from its start without having
    // opened it.
    return f && !f->standard && f->device && f->device->port == port;
  });
}

int HandleTable::openFiles() const {
  return static_cast<int>(std::count_if(files_.begin(), files_.end(), [](const auto& f) { return f && !f->device; }));
}

}  // namespace pc
