// INT 21h: a table of small handlers, one per function number. The InDOS
// byte counts the calls in progress, whichever way they end.
#include <algorithm>
#include <array>

#include "pc/dos/country.hpp"
#include "pc/dos/dosdata.hpp"
#include "pc/dos/error_codes.hpp"
#include "pc/dos/exec.hpp"
#include "pc/dos/fcb_functions.hpp"
#include "pc/dos/in_dos.hpp"
#include "pc/dos/kernel.hpp"
#include "pc/dos/system_functions.hpp"

namespace pc {

namespace {

using Handler = void (*)(Kernel&, Regs&);

// Separates the two answers of unknown(): 6Ch and below fail with an error, 6Dh and above only
// clear AL.
constexpr uint8_t kLastFunction = 0x6C;

// The error convention of the newer functions: the code in AX and carry set. Older functions such
// as 0Eh report through AL and leave carry as it was.
void fail(Regs& r, uint16_t error) {
  r.ax = error;
  r.carry = true;
}

// Overwrites the whole of AX, so handlers with no result to give clear carry themselves and leave
// AX alone.
void succeed(Regs& r, uint16_t ax) {
  r.ax = ax;
  r.carry = false;
}

// Function numbers DOS knows but this DOS does not serve report "invalid
// function"; numbers beyond the last function return AL = 0.
void unknown(Kernel&, Regs& r) {
  if (r.ah() <= kLastFunction)
    fail(r, kInvalidFunction);
  else
    r.setAl(0);
}

// ---- programs ----

void terminateProgram(Kernel& k, Regs&) { k.processes.terminate(0); }
// The caller's AL becomes the exit code, where function 00h passes 0.
void exitProgram(Kernel& k, Regs& r) { k.processes.terminate(r.al()); }
// DX goes along with the exit code: in function 31h it is the number of paragraphs the program
// keeps.
void keepProgram(Kernel& k, Regs& r) { k.processes.stayResident(r.al(), r.dx); }

// ---- console ----

void readWithEcho(Kernel& k, Regs& r) {
  uint8_t c = k.console.readKey();
  // A zero byte, which in DOS announces an extended key, is returned to the program but not shown.
  if (c != 0) k.console.write(c);
  r.setAl(c);
}

// Whether the current program put a file or another device on its standard
// output (45h, 46h), where the console output functions then write.
bool outputRedirected(Kernel& k) {
  uint16_t psp = k.processes.current();
  // With no current program there is no handle table to ask, so output goes to the console.
  return psp && !k.files.outputIsConsole(psp);
}

// Writes through handle 1 as function 40h would. The registers are a separate set, so the result
// and carry of the write do not reach the program's own registers.
void writeRedirected(Kernel& k, FarPtr bytes, uint16_t count) {
  Regs w;
  w.bx = 1;
  w.cx = count;
  w.ds = bytes.seg;
  w.dx = bytes.off;
  k.files.write(w, k.processes.current());
}

void writeCharacter(Kernel& k, Regs& r) {
  if (outputRedirected(k)) {
    // The file write takes its bytes from the machine's memory, but this character is only in DL.
    // It is put in a byte of DOS's own data first, so that no memory of the program is touched.
    k.machine.memory().write8(kDosSegment, dosdata::kOutputCharacter, r.dl());
    writeRedirected(k, FarPtr{dosdata::kOutputCharacter, kDosSegment}, 1);
  } else {
    k.console.write(r.dl());
  }
  // AL returns the character written, on both paths.
  r.setAl(r.dl());
}

void directConsole(Kernel& k, Regs& r) {
  // DL FFh asks for input, so the character FFh itself cannot be written through this function.
  if (r.dl() != 0xFF) {
    writeCharacter(k, r);
    return;
  }
  // Does not wait: without a key the zero flag is set and AL is 0. The flag is what tells this
  // from a key whose byte is 0.
  auto key = k.console.keyIfReady();
  r.zero = !key;
  r.setAl(key.value_or(0));
}

void readWithoutEcho(Kernel& k, Regs& r) { r.setAl(k.console.readKey()); }

void writeString(Kernel& k, Regs& r) {
  const Memory& m = k.machine.memory();
  // Asked once for the whole string. Console characters go out as they are read, while redirected
  // text is only measured by the loop and then written with a single call.
  bool redirected = outputRedirected(k);
  uint32_t length = 0;
  // The offset wraps inside the segment, so after 10000h bytes every one has been looked at. The
  // limit ends the loop when the segment holds no "$".
  for (; length < 0x10000; ++length) {
    uint8_t c = m.read8(r.ds, static_cast<uint16_t>(r.dx + length));
    if (c == '$') break;
    if (!redirected) k.console.write(c);
  }
  // A string without "$" has length 10000h, which would become 0 in the 16-bit count, so it is
  // held to FFFFh. The "$" itself is not counted.
  if (redirected) writeRedirected(k, FarPtr{r.dx, r.ds}, static_cast<uint16_t>(std::min<uint32_t>(length, 0xFFFF)));
  r.setAl('$');
}

void readLine(Kernel& k, Regs& r) { k.console.readLine(r.ds, r.dx); }

void inputStatus(Kernel& k, Regs& r) { r.setAl(k.console.keyReady() ? 0xFF : 0x00); }

void flushThenInput(Kernel& k, Regs& r);

// ---- drives ----

void selectDrive(Kernel& k, Regs& r) {
  int count = k.files.driveCount();
  // DL counts from 0 for A:. With a count of 5, DL 2 selects C: and DL 7 changes nothing; AL
  // returns 5 both times.
  if (r.dl() < count) k.files.setDefaultDrive(static_cast<char>('A' + r.dl()));
  r.setAl(static_cast<uint8_t>(count));
}

// The letter becomes a number from 0, so C: gives 2. This is the numbering function 0Eh takes in
// DL.
void currentDrive(Kernel& k, Regs& r) { r.setAl(static_cast<uint8_t>(k.files.defaultDrive() - 'A')); }

// ---- DTA, vectors, version, flags ----

void setDta(Kernel& k, Regs& r) { k.processes.setDta(FarPtr{r.dx, r.ds}); }

void getDta(Kernel& k, Regs& r) {
  FarPtr dta = k.processes.dta();
  r.es = dta.seg;
  r.bx = dta.off;
}

void setVector(Kernel& k, Regs& r) { k.machine.setVector(r.al(), FarPtr{r.dx, r.ds}); }

void getVector(Kernel& k, Regs& r) {
  FarPtr v = k.machine.vector(r.al());
  r.es = v.seg;
  r.bx = v.off;
}

void version(Kernel& k, Regs& r) {
  // The major number goes in the low byte: major 3 with minor 30 gives AX = 1E03h.
  r.setAl(k.machine.config().dosMajor);
  r.setAh(k.machine.config().dosMinor);
  r.bx = 0;
  r.cx = 0;
}

void breakFlag(Kernel& k, Regs& r) {
  switch (r.al()) {
    case 0x00: r.setDl(k.breakChecking ? 1 : 0); break;
    // Only bit 0 of DL counts, so 2 turns checking off and 3 turns it on.
    case 0x01: k.breakChecking = r.dl() & 1; break;
    default: r.setAl(0xFF); break;
  }
}

// Gives the address of the InDOS byte, not its value, so a resident program can look at it later
// without calling DOS. While this call runs, the byte includes the call itself.
void inDosAddress(Kernel&, Regs& r) {
  r.es = kDosSegment;
  r.bx = dosdata::kInDos;
}

void listOfLists(Kernel&, Regs& r) {
  r.es = kDosSegment;
  r.bx = dosdata::kListOfLists;
}

void setVerify(Kernel& k, Regs& r) { k.verifying = r.al() & 1; }
void getVerify(Kernel& k, Regs& r) { r.setAl(k.verifying ? 1 : 0); }

// ---- memory ----

void allocate(Kernel& k, Regs& r) {
  uint16_t segment = 0, largest = 0;
  uint16_t error = k.arena.allocate(r.bx, k.processes.allocationOwner(), segment, largest);
  // BX is replaced only when memory is short, so a program can ask for FFFFh paragraphs to learn
  // the largest block and then ask again. Other errors leave BX as it was.
  if (error == kInsufficientMemory) r.bx = largest;
  if (error)
    fail(r, error);
  else
    succeed(r, segment);
}

void release(Kernel& k, Regs& r) {
  // The block is named by its segment in ES. Success clears carry and leaves AX unchanged.
  if (uint16_t error = k.arena.release(r.es))
    fail(r, error);
  else
    r.carry = false;
}

void resize(Kernel& k, Regs& r) {
  uint16_t largest = 0;
  uint16_t error = k.arena.resize(r.es, r.bx, largest);
  // As in allocate, BX then tells the largest size possible; success does not change AX.
  if (error == kInsufficientMemory) r.bx = largest;
  if (error)
    fail(r, error);
  else
    r.carry = false;
}

// Function 58h: AL 00h/01h get and set the fit in BX (0 first, 1 best,
// 2 last); 02h/03h the link to upper memory, of which there is none: never
// linked, and only unlinking succeeds.
void allocationStrategy(Kernel& k, Regs& r) {
  switch (r.al()) {
    case 0x00: return succeed(r, static_cast<uint16_t>(k.arena.strategy()));
    case 0x01:
      // Checked before the cast below, so that the arena is never given a value outside the
      // enumeration.
      if (r.bx > static_cast<uint16_t>(FitStrategy::Last)) return fail(r, kInvalidFunction);
      k.arena.setStrategy(static_cast<FitStrategy>(r.bx));
      r.carry = false;
      return;
    case 0x02: r.setAl(0); r.carry = false; return;
    case 0x03:
      if (r.bx != 0) return fail(r, kInvalidFunction);
      r.carry = false;
      return;
    default: fail(r, kInvalidFunction);
  }
}

// ---- PSP ----

void setPsp(Kernel& k, Regs& r) { k.processes.setCurrent(r.bx); }
// Serves both 51h and 62h, which differ only in number here.
void getPsp(Kernel& k, Regs& r) { r.bx = k.processes.current(); }

// ---- files ----

template <void (FileSystem::*Operation)(Regs&, uint16_t)>
void fileFunction(Kernel& k, Regs& r) {
  // Counts the call as file work before running it. Handlers that do not go through this template,
  // such as the IOCTL and search ones, leave the counter alone.
  ++k.fileCalls;
  (k.files.*Operation)(r, k.processes.current());
}

// IOCTL only asks about a handle or a drive: a program waiting for a key may
// ask on every poll whether standard input has one, which is not work.
template <void (FileSystem::*Operation)(Regs&, uint16_t)>
void questionFunction(Kernel& k, Regs& r) {
  (k.files.*Operation)(r, k.processes.current());
}

// Has its own handler because the operation also needs the arena, where a larger table gets its
// block.
void setHandleCount(Kernel& k, Regs& r) { k.files.setHandleCount(r, k.processes.current(), k.arena); }

void extendedError(Kernel& k, Regs& r) { k.files.extendedError(r); }

// Searches keep their state in the DTA, so they take its address in place of the PSP. A program
// that moves the DTA between 4Eh and 4Fh must have the search state at the new address.
template <void (FileSystem::*Search)(Regs&, FarPtr)>
void searchFunction(Kernel& k, Regs& r) {
  (k.files.*Search)(r, k.processes.dta());
}

// Each slot starts as unknown and the served numbers then replace it. All 256 values of AH
// therefore have a handler, and dosFunction can index the table without a range check. A new
// function needs only its line here, and a higher kLastFunction if it lies above 6Ch.
std::array<Handler, 256> buildTable() {
  std::array<Handler, 256> t;
  t.fill(unknown);
  t[0x00] = terminateProgram;
  t[0x01] = readWithEcho;
  t[0x02] = writeCharacter;
  t[0x06] = directConsole;
  t[0x07] = readWithoutEcho;
  t[0x08] = readWithoutEcho;
  t[0x09] = writeString;
  t[0x0A] = readLine;
  t[0x0B] = inputStatus;
  t[0x0C] = flushThenInput;
  t[0x0D] = resetDisk;
  t[0x0E] = selectDrive;
  t[0x0F] = fcbOpen;
  t[0x10] = fcbClose;
  t[0x11] = fcbFindFirst;
  t[0x12] = fcbFindNext;
  t[0x13] = fcbDelete;
  t[0x14] = fcbReadSequential;
  t[0x15] = fcbWriteSequential;
  t[0x16] = fcbCreate;
  t[0x17] = fcbRename;
  t[0x19] = currentDrive;
  t[0x1A] = setDta;
  t[0x21] = fcbReadRandom;
  t[0x22] = fcbWriteRandom;
  t[0x23] = fcbSize;
  t[0x24] = fcbSetRandomRecord;
  t[0x25] = setVector;
  t[0x27] = fcbReadRandomBlock;
  t[0x28] = fcbWriteRandomBlock;
  t[0x29] = parseFileName;
  t[0x2A] = getDate;
  t[0x2B] = setDate;
  t[0x2C] = getTime;
  t[0x2D] = setTime;
  t[0x2E] = setVerify;
  t[0x2F] = getDta;
  t[0x30] = version;
  t[0x31] = keepProgram;
  t[0x33] = breakFlag;
  t[0x34] = inDosAddress;
  t[0x35] = getVector;
  t[0x36] = freeSpace;
  t[0x37] = switchCharacter;
  t[0x38] = countryInformation;
  t[0x39] = fileFunction<&FileSystem::makeFolder>;
  t[0x3A] = fileFunction<&FileSystem::removeFolder>;
  t[0x3B] = fileFunction<&FileSystem::changeFolder>;
  t[0x3C] = fileFunction<&FileSystem::create>;
  t[0x3D] = fileFunction<&FileSystem::open>;
  t[0x3E] = fileFunction<&FileSystem::close>;
  t[0x3F] = fileFunction<&FileSystem::read>;
  t[0x40] = fileFunction<&FileSystem::write>;
  t[0x41] = fileFunction<&FileSystem::remove>;
  t[0x42] = fileFunction<&FileSystem::seek>;
  t[0x43] = fileFunction<&FileSystem::attributes>;
  t[0x44] = questionFunction<&FileSystem::ioctl>;
  t[0x45] = fileFunction<&FileSystem::duplicateHandle>;
  t[0x46] = fileFunction<&FileSystem::forceDuplicateHandle>;
  t[0x47] = currentFolder;
  t[0x48] = allocate;
  t[0x49] = release;
  t[0x4A] = resize;
  t[0x4B] = execute;
  t[0x4C] = exitProgram;
  t[0x4D] = returnCode;
  t[0x4E] = searchFunction<&FileSystem::findFirst>;
  t[0x4F] = searchFunction<&FileSystem::findNext>;
  t[0x50] = setPsp;
  t[0x51] = getPsp;
  t[0x52] = listOfLists;
  t[0x54] = getVerify;
  t[0x56] = fileFunction<&FileSystem::rename>;
  t[0x57] = fileFunction<&FileSystem::fileTime>;
  t[0x58] = allocationStrategy;
  t[0x59] = extendedError;
  t[0x5A] = fileFunction<&FileSystem::createTemporary>;
  t[0x5B] = fileFunction<&FileSystem::createNew>;
  t[0x62] = getPsp;
  t[0x66] = globalCodePage;
  t[0x67] = setHandleCount;
  t[0x68] = fileFunction<&FileSystem::commit>;
  t[0x6C] = fileFunction<&FileSystem::extendedOpen>;
  return t;
}

// Built on first use and shared by later calls; flushThenInput also looks its input function up
// here.
const std::array<Handler, 256>& table() {
  static const std::array<Handler, 256> t = buildTable();
  return t;
}

// Function 0Ch: the keys that wait are thrown away, then the input function
// in AL runs (01h, 06h, 07h, 08h or 0Ah); any other AL only flushes.
void flushThenInput(Kernel& k, Regs& r) {
  // Comes before AL is examined, so the keys are dropped even when no input function follows.
  k.console.flush();
  uint8_t function = r.al();
  if (function != 0x01 && function != 0x06 && function != 0x07 && function != 0x08 && function != 0x0A) {
    r.setAl(0);
    return;
  }
  // The handler then sees the registers as if it had been called directly. DL is passed on as
  // well, so AL 06h with DL FFh polls for a key, while another DL writes a character.
  r.setAh(function);
  // Goes straight to the table and not through dosFunction, so the InDOS byte counts this as one
  // call.
  table()[function](k, r);
}

// Steps the InDOS byte up for as long as the object lives. The destructor also runs when a handler
// leaves by an exception. Copying is forbidden because a second destructor would step the byte
// down twice for one call.
class InDosCall {
 public:
  explicit InDosCall(Memory& m) : m_(m) { StepInDos(m_, 1); }
  ~InDosCall() { StepInDos(m_, -1); }
  InDosCall(const InDosCall&) = delete;
  InDosCall& operator=(const InDosCall&) = delete;

 private:
  Memory& m_;
};

}  // namespace

// DOS serves its functions with interrupts enabled, so keys and ticks arrive
// while it waits.
void dosFunction(Kernel& kernel, Regs& r) {
  kernel.machine.sti();
  InDosCall call(kernel.machine.memory());
  table()[r.ah()](kernel, r);
}

}  // namespace pc
