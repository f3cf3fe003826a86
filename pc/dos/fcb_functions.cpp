#include "pc/dos/fcb_functions.hpp"

#include <optional>
#include <string>

#include "pc/dos/dos.hpp"
#include "pc/dos/dosdata.hpp"
#include "pc/dos/file_access.hpp"
#include "pc/dos/kernel.hpp"

namespace pc {

namespace {

// Offsets in a normal FCB.
constexpr uint16_t kDrive = 0x00, kName = 0x01, kCurrentBlock = 0x0C, kRecordSize = 0x0E,
                   kFileSize = 0x10, kDate = 0x14, kTime = 0x16, kCurrentRecord = 0x20, kRandomRecord = 0x21;
constexpr uint16_t kNewName = 0x11;  // of a rename
constexpr uint8_t kExtendedFcb = 0xFF;
constexpr uint16_t kExtendedAttribute = 6, kNormalPart = 7;  // in an extended FCB
constexpr uint16_t kDefaultRecordSize = 0x80;
constexpr uint32_t kRecordsPerBlock = 128;

constexpr uint8_t kDone = 0x00, kEndOfFile = 0x01, kDiskFull = 0x01, kDtaTooSmall = 0x02, kShortRecord = 0x03,
                  kFailed = 0xFF;

using FileFunction = void (FileSystem::*)(Regs&, uint16_t);

Regs call(Kernel& k, FileFunction function, Regs r) {
  (k.files.*function)(r, k.processes.current());
  return r;
}

class Fcb {
 public:
  Fcb(Kernel& k, const Regs& r) : k_(k), m_(k.machine.memory()), at_{r.dx, r.ds} {
    if (m_.read8(at_.seg, at_.off) == kExtendedFcb) {
      extended_ = true;
      attributes_ = m_.read8(at_.seg, static_cast<uint16_t>(at_.off + kExtendedAttribute));
      at_.off = static_cast<uint16_t>(at_.off + kNormalPart);
    }
  }

  uint8_t attributes() const { return attributes_; }
  bool extended() const { return extended_; }
  uint16_t recordSize() const {
    uint16_t size = word(kRecordSize);
    return size ? size : kDefaultRecordSize;
  }
  // The random record field has four bytes for records under 64 bytes, else three.
  uint32_t randomRecord() const {
    uint32_t record = m_.read32(at_.seg, offset(kRandomRecord));
    return recordSize() < 64 ? record : record & 0xFFFFFF;
  }
  void setRandomRecord(uint32_t record) {
    m_.write16(at_.seg, offset(kRandomRecord), static_cast<uint16_t>(record));
    m_.write8(at_.seg, offset(kRandomRecord + 2), static_cast<uint8_t>(record >> 16));
    if (recordSize() < 64) m_.write8(at_.seg, offset(kRandomRecord + 3), static_cast<uint8_t>(record >> 24));
  }
  uint32_t sequentialRecord() const { return word(kCurrentBlock) * kRecordsPerBlock + byte(kCurrentRecord); }
  void setSequentialRecord(uint32_t record) {
    m_.write16(at_.seg, offset(kCurrentBlock), static_cast<uint16_t>(record / kRecordsPerBlock));
    m_.write8(at_.seg, offset(kCurrentRecord), static_cast<uint8_t>(record % kRecordsPerBlock));
  }
  void setFileSize(uint32_t size) { m_.write32(at_.seg, offset(kFileSize), size); }

  // What open and create fill in: the drive, block 0, records of 80h
  // bytes, and the file's size, date and time.
  void describeOpened(uint16_t handle, uint32_t size) {
    if (byte(kDrive) == 0) m_.write8(at_.seg, offset(kDrive), static_cast<uint8_t>(k_.files.defaultDrive() - 'A' + 1));
    m_.write16(at_.seg, offset(kCurrentBlock), 0);
    m_.write16(at_.seg, offset(kRecordSize), kDefaultRecordSize);
    setFileSize(size);
    Regs stamp;
    stamp.ax = 0x5700;
    stamp.bx = handle;
    stamp = call(k_, &FileSystem::fileTime, stamp);
    m_.write16(at_.seg, offset(kDate), stamp.carry ? 0 : stamp.dx);
    m_.write16(at_.seg, offset(kTime), stamp.carry ? 0 : stamp.cx);
  }

  // The 11 name characters at `at` (the new name of a rename stands at 11h).
  std::string nameField(uint16_t at = kName) const {
    std::string name;
    for (uint16_t i = 0; i < 11; ++i) name.push_back(static_cast<char>(byte(static_cast<uint16_t>(at + i))));
    return name;
  }
  char drive() const { return byte(kDrive) == 0 ? k_.files.defaultDrive() : static_cast<char>('A' + byte(kDrive) - 1); }

  // "D:NAME.EXT" in DOS's scratch space at `place`, for the handle functions.
  FarPtr name(const std::string& eleven, uint16_t place = dosdata::kFcbName) const {
    auto trimmed = [](std::string part) { return part.substr(0, part.find_last_not_of(' ') + 1); };
    std::string text = std::string(1, drive()) + ':' + trimmed(eleven.substr(0, 8));
    std::string extension = trimmed(eleven.substr(8, 3));
    if (!extension.empty()) text += '.' + extension;
    FarPtr at{place, kDosSegment};
    m_.write(at.seg, at.off, {reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1});
    return at;
  }
  FarPtr name() const { return name(nameField()); }

 private:
  uint16_t offset(uint16_t field) const { return static_cast<uint16_t>(at_.off + field); }
  uint8_t byte(uint16_t field) const { return m_.read8(at_.seg, offset(field)); }
  uint16_t word(uint16_t field) const { return m_.read16(at_.seg, offset(field)); }
  Kernel& k_;
  Memory& m_;
  FarPtr at_;
  uint8_t attributes_ = 0;
  bool extended_ = false;
};

std::optional<uint16_t> openHandle(Kernel& k, const Fcb& fcb, uint8_t access) {
  FarPtr name = fcb.name();
  Regs r;
  r.ax = static_cast<uint16_t>(0x3D00 | access);
  r.ds = name.seg;
  r.dx = name.off;
  r = call(k, &FileSystem::open, r);
  if (r.carry) return std::nullopt;
  return r.ax;
}

void closeHandle(Kernel& k, uint16_t handle) {
  Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  call(k, &FileSystem::close, r);
}

// Moves the handle to the position (method 0) or by `position` from the end (2);
// returns the position it reached.
uint32_t seek(Kernel& k, uint16_t handle, uint32_t position, uint8_t method = 0) {
  Regs r;
  r.ax = static_cast<uint16_t>(0x4200 | method);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(position >> 16);
  r.dx = static_cast<uint16_t>(position);
  r = call(k, &FileSystem::seek, r);
  return r.carry ? 0 : uint32_t{r.dx} << 16 | r.ax;
}

uint32_t sizeOf(Kernel& k, uint16_t handle) { return seek(k, handle, 0, 2); }

// Bytes between the DTA and memory at `at`, through handle function 3Fh or 40h;
// returns how many were moved.
uint16_t transfer(Kernel& k, FileFunction function, uint16_t handle, FarPtr at, uint16_t count) {
  Regs r;
  r.ax = function == &FileSystem::read ? 0x3F00 : 0x4000;
  r.bx = handle;
  r.cx = count;
  r.ds = at.seg;
  r.dx = at.off;
  r = call(k, function, r);
  return r.carry ? 0 : r.ax;
}

// The records from `first` on, read into the DTA, a last one cut short
// filled up with zeros; `got` tells how many came. Fewer than asked for is
// a read cut short at the end of the file.
uint8_t readRecords(Kernel& k, Fcb& fcb, uint32_t first, uint16_t records, uint16_t& got) {
  got = 0;
  FarPtr dta = k.processes.dta();
  uint32_t size = fcb.recordSize();
  uint64_t position = uint64_t{first} * size;
  uint32_t bytes = size * records;
  if (bytes + dta.off > 0xFFFF) return kDtaTooSmall;
  std::optional<uint16_t> handle = openHandle(k, fcb, kReadAccess);
  if (!handle) return kEndOfFile;
  uint16_t came = 0;
  if (position <= UINT32_MAX && seek(k, *handle, static_cast<uint32_t>(position)) == position) {
    came = transfer(k, &FileSystem::read, *handle, dta, static_cast<uint16_t>(bytes));
  }
  closeHandle(k, *handle);
  if (came == 0) return kEndOfFile;
  got = static_cast<uint16_t>((came + size - 1) / size);
  if (came % size == 0) return got < records ? kShortRecord : kDone;
  k.machine.memory().fill(dta.seg, static_cast<uint16_t>(dta.off + came), got * size - came, 0);
  return kShortRecord;
}

// The records from the DTA written from `first` on; none sets the file's
// size to where they would begin. `put` tells how many were written.
uint8_t writeRecords(Kernel& k, Fcb& fcb, uint32_t first, uint16_t records, uint16_t& put) {
  put = 0;
  FarPtr dta = k.processes.dta();
  uint32_t size = fcb.recordSize();
  uint64_t position = uint64_t{first} * size;
  uint32_t bytes = size * records;
  if (bytes + dta.off > 0xFFFF) return kDtaTooSmall;
  if (position > UINT32_MAX) return kDiskFull;
  std::optional<uint16_t> handle = openHandle(k, fcb, kReadWriteAccess);
  if (!handle) return kDiskFull;
  uint16_t written = 0;
  bool placed = seek(k, *handle, static_cast<uint32_t>(position)) == position;
  if (placed) written = transfer(k, &FileSystem::write, *handle, dta, static_cast<uint16_t>(bytes));
  fcb.setFileSize(sizeOf(k, *handle));
  closeHandle(k, *handle);
  put = static_cast<uint16_t>(written / size);
  return placed && written == bytes ? kDone : kDiskFull;
}

// Moves records between the DTA and the file from `first` on; `moved` tells how many.
using RecordTransfer = uint8_t (*)(Kernel& k, Fcb& fcb, uint32_t first, uint16_t records, uint16_t& moved);

// One record at the current block and record, which then move past it.
void atSequentialRecord(Kernel& k, Regs& r, RecordTransfer transfer) {
  Fcb fcb(k, r);
  uint32_t record = fcb.sequentialRecord();
  uint16_t moved = 0;
  r.setAl(transfer(k, fcb, record, 1, moved));
  if (moved) fcb.setSequentialRecord(record + 1);
}

// One record at the random record, which stays; the current block and record become it.
void atRandomRecord(Kernel& k, Regs& r, RecordTransfer transfer) {
  Fcb fcb(k, r);
  uint32_t record = fcb.randomRecord();
  fcb.setSequentialRecord(record);
  uint16_t moved = 0;
  r.setAl(transfer(k, fcb, record, 1, moved));
}

// CX records from the random record on; the random record and the current
// block and record move past those moved, whose count CX returns.
void randomBlock(Kernel& k, Regs& r, RecordTransfer transfer) {
  Fcb fcb(k, r);
  uint32_t first = fcb.randomRecord();
  uint16_t moved = 0;
  r.setAl(transfer(k, fcb, first, r.cx, moved));
  fcb.setRandomRecord(first + moved);
  fcb.setSequentialRecord(first + moved);
  r.cx = moved;
}

// Where the handle search behind 11h and 12h keeps its state and finds.
constexpr FarPtr kSearchDta{dosdata::kFcbSearch, kDosSegment};
// In the handle search's DTA.
constexpr uint16_t kFoundAttributes = 0x15, kFoundTime = 0x16, kFoundSize = 0x1A, kFoundName = 0x1E;

// The found name ("NAME.EXT", "..") as the 11 characters of an FCB.
std::string elevenOf(const std::string& found) {
  size_t dot = found[0] == '.' ? std::string::npos : found.find('.');
  std::string name = found.substr(0, dot), extension = dot == std::string::npos ? "" : found.substr(dot + 1);
  name.resize(8, ' ');
  extension.resize(3, ' ');
  return name + extension;
}

// What the handle search found, at the DTA as an FCB and directory entry:
// an extended FCB's header first for an extended FCB, then the drive
// (1 for A:), the 11 name characters, the attributes, ten reserved bytes,
// time, date, a cluster of 0 and the size.
void reportFound(Kernel& k, const Fcb& fcb, const Regs& search, Regs& r) {
  if (search.carry) return r.setAl(kFailed);
  Memory& m = k.machine.memory();
  FarPtr dta = k.processes.dta();
  uint16_t at = dta.off;
  if (fcb.extended()) {
    m.fill(dta.seg, at, kNormalPart, 0);
    m.write8(dta.seg, at, kExtendedFcb);
    m.write8(dta.seg, static_cast<uint16_t>(at + kExtendedAttribute), fcb.attributes());
    at = static_cast<uint16_t>(at + kNormalPart);
  }
  std::string found;
  for (uint16_t i = 0; i < 13; ++i) {
    uint8_t c = m.read8(kSearchDta.seg, static_cast<uint16_t>(kSearchDta.off + kFoundName + i));
    if (c == 0) break;
    found.push_back(static_cast<char>(c));
  }
  std::string entry(33, '\0');
  entry[0] = static_cast<char>(fcb.drive() - 'A' + 1);
  entry.replace(1, 11, elevenOf(found));
  m.write(dta.seg, at, {reinterpret_cast<const uint8_t*>(entry.data()), entry.size()});
  auto copy = [&](uint16_t from, uint16_t to, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
      uint8_t c = m.read8(kSearchDta.seg, static_cast<uint16_t>(kSearchDta.off + from + i));
      m.write8(dta.seg, static_cast<uint16_t>(at + to + i), c);
    }
  };
  copy(kFoundAttributes, 0x0C, 1);
  copy(kFoundTime, 0x17, 4);  // time, then date
  copy(kFoundSize, 0x1D, 4);
  r.setAl(kDone);
}

}  // namespace

// 11h: the FCB's name may hold '?'; an extended FCB's attributes widen the search.
void fcbFindFirst(Kernel& k, Regs& r) {
  Fcb fcb(k, r);
  FarPtr pattern = fcb.name();
  Regs search;
  search.ax = 0x4E00;
  search.cx = fcb.extended() ? fcb.attributes() : 0;
  search.ds = pattern.seg;
  search.dx = pattern.off;
  k.files.findFirst(search, kSearchDta);
  reportFound(k, fcb, search, r);
}

void fcbFindNext(Kernel& k, Regs& r) {
  Fcb fcb(k, r);
  Regs search;
  search.ax = 0x4F00;
  k.files.findNext(search, kSearchDta);
  reportFound(k, fcb, search, r);
}

// 17h: the new name stands at 11h; a '?' in it keeps the old name's character.
void fcbRename(Kernel& k, Regs& r) {
  Fcb fcb(k, r);
  std::string from = fcb.nameField(), to = fcb.nameField(kNewName);
  for (size_t i = 0; i < to.size(); ++i) {
    if (to[i] == '?') to[i] = from[i];
  }
  FarPtr old = fcb.name(from);
  FarPtr renamed = fcb.name(to, dosdata::kFcbNewName);
  Regs moved;
  moved.ax = 0x5600;
  moved.ds = old.seg;
  moved.dx = old.off;
  moved.es = renamed.seg;
  moved.di = renamed.off;
  moved = call(k, &FileSystem::rename, moved);
  r.setAl(moved.carry ? kFailed : kDone);
}

void fcbOpen(Kernel& k, Regs& r) {
  Fcb fcb(k, r);
  std::optional<uint16_t> handle = openHandle(k, fcb, kReadAccess);
  if (!handle) return r.setAl(kFailed);
  fcb.describeOpened(*handle, sizeOf(k, *handle));
  closeHandle(k, *handle);
  r.setAl(kDone);
}

void fcbCreate(Kernel& k, Regs& r) {
  Fcb fcb(k, r);
  FarPtr name = fcb.name();
  Regs made;
  made.ax = 0x3C00;
  made.cx = fcb.attributes();
  made.ds = name.seg;
  made.dx = name.off;
  made = call(k, &FileSystem::create, made);
  if (made.carry) return r.setAl(kFailed);
  fcb.describeOpened(made.ax, 0);
  closeHandle(k, made.ax);
  r.setAl(kDone);
}

// Every write has reached the file already: closing only asks that it is there.
void fcbClose(Kernel& k, Regs& r) {
  std::optional<uint16_t> handle = openHandle(k, Fcb(k, r), kReadAccess);
  if (handle) closeHandle(k, *handle);
  r.setAl(handle ? kDone : kFailed);
}

void fcbDelete(Kernel& k, Regs& r) {
  FarPtr name = Fcb(k, r).name();
  Regs removed;
  removed.ax = 0x4100;
  removed.ds = name.seg;
  removed.dx = name.off;
  removed = call(k, &FileSystem::remove, removed);
  r.setAl(removed.carry ? kFailed : kDone);
}

// The size in records, rounded up, goes to the random record field.
void fcbSize(Kernel& k, Regs& r) {
  Fcb fcb(k, r);
  std::optional<uint16_t> handle = openHandle(k, fcb, kReadAccess);
  if (!handle) return r.setAl(kFailed);
  uint32_t size = sizeOf(k, *handle);
  closeHandle(k, *handle);
  fcb.setRandomRecord(static_cast<uint32_t>((uint64_t{size} + fcb.recordSize() - 1) / fcb.recordSize()));
  r.setAl(kDone);
}

void fcbSetRandomRecord(Kernel& k, Regs& r) {
  Fcb fcb(k, r);
  fcb.setRandomRecord(fcb.sequentialRecord());
}

void fcbReadSequential(Kernel& k, Regs& r) { atSequentialRecord(k, r, readRecords); }
void fcbWriteSequential(Kernel& k, Regs& r) { atSequentialRecord(k, r, writeRecords); }
void fcbReadRandom(Kernel& k, Regs& r) { atRandomRecord(k, r, readRecords); }
void fcbWriteRandom(Kernel& k, Regs& r) { atRandomRecord(k, r, writeRecords); }
void fcbReadRandomBlock(Kernel& k, Regs& r) { randomBlock(k, r, readRecords); }
void fcbWriteRandomBlock(Kernel& k, Regs& r) { randomBlock(k, r, writeRecords); }

}  // namespace pc
