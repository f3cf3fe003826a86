/*
 * Wraps DOS and BIOS interrupts as C++ calls for the prompt. DOS sees only the machine's memory,
 * so names, text, tails and control blocks are first laid out at fixed offsets of the data
 * segment, and results are read back from there or from the registers. Those areas are shared: a
 * new name overwrites the last one, and a new read replaces the bytes of the one before. Calls
 * that return uint16_t give 0 for success and otherwise DOS's error code.
 */
#include "programs/prompt/dos_services.hpp"

#include <algorithm>

#include "pc/dos/dos.hpp"

namespace prompt {

namespace {

constexpr uint16_t kStandardOutput = 1;
constexpr uint16_t kAllMemory = 0xFFFF;  // more paragraphs than there are: DOS tells the largest block
constexpr uint8_t kNormalAttribute = 0x07;
constexpr uint16_t kBiosDataSeg = 0x0040;
constexpr uint16_t kRowsMinusOne = 0x0084;
constexpr uint8_t kDefaultRowsMinusOne = 24;

// Offsets of what a directory search puts in the DTA.
constexpr uint16_t kFoundAttributes = 0x15;
constexpr uint16_t kFoundTime = 0x16;
constexpr uint16_t kFoundDate = 0x18;
constexpr uint16_t kFoundSize = 0x1A;
constexpr uint16_t kFoundName = 0x1E;
constexpr uint16_t kFoundNameSize = 13;

constexpr size_t kMostTail = 126;            // the PSP's 80h holds the length, then the text and its CR
constexpr uint8_t kSkipLeadingSeparator = 0x01;  // function 29h
constexpr uint16_t kFcbSize = 0x25;
// Environment segment 0 in the EXEC block makes DOS give the child a copy of the caller's
// environment.
constexpr uint16_t kInheritedEnvironment = 0;

}  // namespace

// DOS reports failure by setting carry and putting the code in AX. The registers come back in r,
// so callers take their results from the same object they filled in.
uint16_t DosServices::call(pc::Regs& r) {
  machine_.interrupt(0x21, r);
  return r.carry ? r.ax : 0;
}

void DosServices::write(std::string_view text) {
  pc::Memory& m = machine_.memory();
  while (!text.empty()) {
    // Text longer than the buffer goes out in several writes.
    size_t piece = std::min<size_t>(text.size(), PromptData::kTextSize);
    for (size_t i = 0; i < piece; ++i) {
      m.write8(dataSeg_, static_cast<uint16_t>(PromptData::kText + i), static_cast<uint8_t>(text[i]));
    }
    pc::Regs r;
    r.setAh(0x40);
    r.bx = kStandardOutput;
    r.cx = static_cast<uint16_t>(piece);
    r.ds = dataSeg_;
    r.dx = PromptData::kText;
    if (call(r) != 0 || r.ax == 0) return;  // standard output refuses: nothing more to do
    // DOS may take fewer bytes than offered; only those are dropped, and the next round sends the
    // rest. The test for 0 above keeps this from looping forever.
    text.remove_prefix(std::min<size_t>(piece, r.ax));
  }
}

std::string DosServices::readLine() {
  pc::Memory& m = machine_.memory();
  // Function 0Ah's buffer starts with the most characters it may take, then the count DOS fills
  // in; the text follows from byte 2. The count is zeroed first so that a call that stores nothing
  // reads as an empty line.
  m.write8(dataSeg_, PromptData::kLine, PromptData::kLineMaximum);
  m.write8(dataSeg_, PromptData::kLine + 1, 0);
  pc::Regs r;
  r.setAh(0x0A);
  r.ds = dataSeg_;
  r.dx = PromptData::kLine;
  // Must be taken before the call: a count that has not moved afterwards means that no new typed
  // line was recorded, even if the old one has the same text.
  uint64_t typedBefore = machine_.dos().lastTypedLine().count;
  call(r);
  std::string line;
  uint8_t count = m.read8(dataSeg_, PromptData::kLine + 1);
  for (uint16_t i = 0; i < count; ++i) {
    line += static_cast<char>(m.read8(dataSeg_, static_cast<uint16_t>(PromptData::kLine + 2 + i)));
  }
  const pc::TypedLine& typed = machine_.dos().lastTypedLine();
  lineTyped_ = typed.count != typedBefore && typed.text == line;
  return line;
}

// The BIOS first tells the columns (AH) and the active page (BH). Scrolling by 0 lines then blanks
// the whole window, and the cursor goes home on that page. With 80 columns and 24 in the rows
// byte, the bottom right corner is row 24, column 79, both counted from 0.
void DosServices::clearScreen() {
  pc::Regs mode;
  mode.setAh(0x0F);
  machine_.interrupt(0x10, mode);
  uint8_t rowsMinusOne = machine_.memory().read8(kBiosDataSeg, kRowsMinusOne);
  pc::Regs scroll;
  scroll.ax = 0x0600;
  scroll.setBh(kNormalAttribute);
  scroll.cx = 0;
  scroll.setDh(rowsMinusOne ? rowsMinusOne : kDefaultRowsMinusOne);
  scroll.setDl(static_cast<uint8_t>(mode.ah() - 1));
  machine_.interrupt(0x10, scroll);
  pc::Regs home;
  home.setAh(0x02);
  home.setBh(mode.bh());
  home.dx = 0;
  machine_.interrupt(0x10, home);
}

char DosServices::currentDrive() {
  pc::Regs r;
  r.setAh(0x19);
  call(r);
  return static_cast<char>('A' + r.al());
}

void DosServices::selectDrive(char letter) {
  pc::Regs r;
  r.setAh(0x0E);
  // This function counts A as 0, while 47h in currentFolder counts it as 1, because 0 there means
  // the current drive.
  r.setDl(static_cast<uint8_t>(letter - 'A'));
  call(r);
}

uint16_t DosServices::currentFolder(char letter, std::string& folder) {
  pc::Regs r;
  r.setAh(0x47);
  r.setDl(static_cast<uint8_t>(letter - 'A' + 1));
  r.ds = dataSeg_;
  r.si = PromptData::kName;
  if (uint16_t error = call(r)) return error;
  // DOS gives the path without drive and leading backslash: "SUB" becomes "C:\SUB", and the root's
  // empty string becomes "C:\". On an error the caller's folder stays as it was.
  folder = std::string(1, letter) + ":\\";
  for (uint16_t i = 0; i < PromptData::kText - PromptData::kName; ++i) {
    uint8_t c = machine_.memory().read8(dataSeg_, static_cast<uint16_t>(PromptData::kName + i));
    if (c == 0) break;
    folder += static_cast<char>(c);
  }
  return 0;
}

uint16_t DosServices::changeFolder(std::string_view path) {
  putName(path);
  pc::Regs r;
  r.setAh(0x3B);
  r.ds = dataSeg_;
  r.dx = PromptData::kName;
  return call(r);
}

DosVersion DosServices::version() {
  pc::Regs r;
  r.ax = 0x3000;
  call(r);
  return {r.al(), r.ah()};
}

uint32_t DosServices::largestFreeBlock() {
  pc::Regs r;
  r.setAh(0x48);
  r.bx = kAllMemory;
  // This request is meant to fail: DOS then puts the size of the largest free block in BX, so the
  // error is ignored. A block of 0x9000 paragraphs gives 589824 bytes.
  call(r);
  return uint32_t{r.bx} * 16;
}

// The name area ends where the text area begins, which sets the room given here. Each call
// replaces the name before it, so a method puts its name just before the interrupt that uses it.
void DosServices::putName(std::string_view name) {
  files_.putName({PromptData::kName, dataSeg_}, name, PromptData::kText - PromptData::kName);
}

uint16_t DosServices::openForReading(std::string_view name, uint16_t& handle) {
  putName(name);
  return files_.open({PromptData::kName, dataSeg_}, screen::kReadAccess, handle);
}

// A handle whose information cannot be read counts as no device.
bool DosServices::isDevice(uint16_t handle) {
  uint16_t information = 0;
  return files_.deviceInformation(handle, information) == 0 && (information & screen::kIsCharacterDevice) != 0;
}

// The bytes stay in the transfer area, so take them with transferred() or writeTransferred()
// before the next read. Success with a count of 0 is the end of the file.
uint16_t DosServices::readChunk(uint16_t handle, uint16_t& count) {
  return files_.read(handle, {PromptData::kTransfer, dataSeg_}, PromptData::kTransferSize, count);
}

std::vector<uint8_t> DosServices::transferred(uint16_t count) const {
  std::vector<uint8_t> bytes(count);
  machine_.memory().read(dataSeg_, PromptData::kTransfer, bytes);
  return bytes;
}

uint16_t DosServices::writeTransferred(uint16_t count) {
  uint16_t written = 0;
  return files_.write(kStandardOutput, {PromptData::kTransfer, dataSeg_}, count, written);
}

void DosServices::close(uint16_t handle) { files_.close(handle); }

uint16_t DosServices::attributes(std::string_view name, uint16_t& attributes) {
  putName(name);
  return files_.attributes({PromptData::kName, dataSeg_}, attributes);
}

uint16_t DosServices::openForOutput(std::string_view name, bool append, uint16_t& handle) {
  putName(name);
  // When the file cannot be opened for appending, for instance because it does not exist yet, the
  // code goes on to create it.
  if (append && files_.open({PromptData::kName, dataSeg_}, screen::kWriteAccess, handle) == 0) {
    uint32_t position = 0;
    files_.seek(handle, screen::kFromEnd, 0, position);
    return 0;
  }
  return files_.create({PromptData::kName, dataSeg_}, screen::kNormalFile, handle);
}

uint16_t DosServices::createTemporary(std::string_view folder, std::string& name, uint16_t& handle) {
  constexpr size_t kNameRoom = 13;  // 5Ah puts the new name behind the folder
  // The 13 bytes kept free hold an 8.3 name, 12 characters with its dot, and the closing zero. DOS
  // writes them into this same buffer, which is why the full path is read back from it below.
  files_.putName({PromptData::kName, dataSeg_}, folder, PromptData::kText - PromptData::kName - kNameRoom);
  pc::Regs r;
  r.setAh(0x5A);
  r.cx = screen::kNormalFile;
  r.ds = dataSeg_;
  r.dx = PromptData::kName;
  if (uint16_t error = call(r)) return error;
  // The new file is already open; the caller has to close this handle.
  handle = r.ax;
  name.clear();
  for (uint16_t at = PromptData::kName; at < PromptData::kText; ++at) {
    uint8_t c = machine_.memory().read8(dataSeg_, at);
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  return 0;
}

uint16_t DosServices::remove(std::string_view name) {
  putName(name);
  return files_.remove({PromptData::kName, dataSeg_});
}

// Both handles then share one open file and its position; `copy` is set only on success.
uint16_t DosServices::duplicate(uint16_t handle, uint16_t& copy) {
  pc::Regs r;
  r.setAh(0x45);
  r.bx = handle;
  uint16_t error = call(r);
  if (error == 0) copy = r.ax;
  return error;
}

// If `onto` is open, DOS closes it first, then makes it refer to the same file as `handle`.
uint16_t DosServices::forceDuplicate(uint16_t handle, uint16_t onto) {
  pc::Regs r;
  r.setAh(0x46);
  r.bx = handle;
  r.cx = onto;
  return call(r);
}

// Waits for a key without showing it. A key without a character, such as F1, gives 0 first and its
// scan code on the next call.
char DosServices::readKey() {
  pc::Regs r;
  r.setAh(0x08);
  call(r);
  return static_cast<char>(r.al());
}

bool DosServices::takeCtrlC() {
  constexpr uint8_t kCtrlC = 0x03;
  pc::Regs look;
  look.setAh(0x01);
  machine_.interrupt(0x16, look);
  // Function 01h only looks, so any other key stays in the buffer for whoever reads next. A Ctrl-C
  // waiting behind another key is not noticed.
  if (look.zero || look.al() != kCtrlC) return false;
  pc::Regs take;
  take.setAh(0x00);
  machine_.interrupt(0x16, take);
  return true;
}

uint16_t DosServices::allocate(uint16_t paragraphs, uint16_t& segment) {
  pc::Regs r;
  r.setAh(0x48);
  r.bx = paragraphs;
  uint16_t error = call(r);
  if (error == 0) segment = r.ax;
  return error;
}

void DosServices::release(uint16_t segment) {
  pc::Regs r;
  r.setAh(0x49);
  r.es = segment;
  call(r);
}

void DosServices::putTail(std::string_view tail) {
  pc::Memory& m = machine_.memory();
  // At 126 characters the length byte, the text and the CR fill exactly the 128 bytes of a PSP's
  // tail area.
  tail = tail.substr(0, kMostTail);
  m.write8(dataSeg_, PromptData::kTail, static_cast<uint8_t>(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i) {
    m.write8(dataSeg_, static_cast<uint16_t>(PromptData::kTail + 1 + i), static_cast<uint8_t>(tail[i]));
  }
  // The CR ends the text but is not counted in the length: " A.TXT" is stored as 6, its six
  // characters, then CR.
  m.write8(dataSeg_, static_cast<uint16_t>(PromptData::kTail + 1 + tail.size()), '\r');
}

// Function 29h: the next name of the tail from `from` into the FCB; `from` ends past it.
void DosServices::parseIntoFcb(uint16_t& from, uint16_t fcb) {
  machine_.memory().fill(dataSeg_, fcb, kFcbSize, 0);
  pc::Regs r;
  r.setAh(0x29);
  r.setAl(kSkipLeadingSeparator);
  r.ds = dataSeg_;
  r.si = from;
  r.es = dataSeg_;
  r.di = fcb;
  call(r);
  // DOS leaves SI at the first character it did not parse, so the next call continues from there.
  from = r.si;
}

// DOS hands the code out once, so ask right after execute() and keep the answer. AH, which tells
// how the program ended, is dropped.
uint8_t DosServices::childExitCode() {
  pc::Regs r;
  r.ax = 0x4D00;
  call(r);
  return r.al();
}

uint16_t DosServices::execute(std::string_view path, std::string_view tail) {
  putName(path);
  putTail(tail);
  uint16_t from = PromptData::kTail + 1;
  // The tail must be in place by now, since both FCBs are parsed from it. For " A.TXT B.TXT" the
  // first gets A.TXT and the second B.TXT.
  parseIntoFcb(from, PromptData::kFirstFcb);
  parseIntoFcb(from, PromptData::kSecondFcb);
  pc::Memory& m = machine_.memory();
  // The block holds the environment segment at 0, then far pointers to the tail at 2 and to the
  // two FCBs at 6 and 10.
  m.write16(dataSeg_, PromptData::kExecBlock, kInheritedEnvironment);
  m.writeFar(dataSeg_, PromptData::kExecBlock + 2, {PromptData::kTail, dataSeg_});
  m.writeFar(dataSeg_, PromptData::kExecBlock + 6, {PromptData::kFirstFcb, dataSeg_});
  m.writeFar(dataSeg_, PromptData::kExecBlock + 10, {PromptData::kSecondFcb, dataSeg_});
  pc::Regs r;
  r.ax = 0x4B00;
  r.ds = dataSeg_;
  r.dx = PromptData::kName;
  r.es = dataSeg_;
  r.bx = PromptData::kExecBlock;
  return call(r);
}

// Reads what the last successful search left in the DTA, so it has a meaning only straight after
// one.
FoundEntry DosServices::foundEntry() const {
  const pc::Memory& m = machine_.memory();
  auto at = [](uint16_t offset) { return static_cast<uint16_t>(PromptData::kDta + offset); };
  FoundEntry entry;
  entry.attributes = m.read8(dataSeg_, at(kFoundAttributes));
  entry.time = m.read16(dataSeg_, at(kFoundTime));
  entry.date = m.read16(dataSeg_, at(kFoundDate));
  entry.size = m.read32(dataSeg_, at(kFoundSize));
  for (uint16_t i = 0; i < kFoundNameSize; ++i) {
    uint8_t c = m.read8(dataSeg_, at(static_cast<uint16_t>(kFoundName + i)));
    if (c == 0) break;
    entry.name += static_cast<char>(c);
  }
  return entry;
}

uint16_t DosServices::findFirst(std::string_view pattern, uint8_t attributes, FoundEntry& entry) {
  pc::Regs dta;
  dta.setAh(0x1A);
  dta.ds = dataSeg_;
  dta.dx = PromptData::kDta;
  // The DTA has to be set before the search, because DOS stores there both the entry found and the
  // state from which findNext continues.
  call(dta);
  putName(pattern);
  pc::Regs r;
  r.setAh(0x4E);
  r.cx = attributes;
  r.ds = dataSeg_;
  r.dx = PromptData::kName;
  uint16_t error = call(r);
  if (error == 0) entry = foundEntry();
  return error;
}

// Continues the latest findFirst; another findFirst in between replaces that search. On an error,
// as when no entry is left, `entry` keeps its old value.
uint16_t DosServices::findNext(FoundEntry& entry) {
  pc::Regs r;
  r.setAh(0x4F);
  uint16_t error = call(r);
  if (error == 0) entry = foundEntry();
  return error;
}

}  // namespace prompt
