/*
 * Reads a whole file through DOS and builds an x86 program from it if it has the EXE signature or
 * a .COM extension. Without a processor, after a failed read, or for another kind of file, both
 * result fields stay empty; a refusal is set only when the program could not be made.
 */
#include "programs/prompt/real_program_file.hpp"

#include <vector>

#include "pc/cpu/cpu.hpp"
#include "pc/dos/executable.hpp"
#include "pc/cpu/real_program.hpp"

namespace prompt {

namespace {

// Far more than any real-mode program can load; a file beyond it is not read on.
constexpr size_t kMostBytesRead = 0x100000;

bool EndsWithCom(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".COM") == 0; }

bool ReadWhole(DosServices& dos, const std::string& path, std::vector<uint8_t>& bytes) {
  uint16_t handle = 0;
  if (dos.openForReading(path, handle) != 0) return false;
  bool ok = true;
  // A chunk of zero bytes marks the end of the file; a failed read still leaves through the close
  // below.
  for (;;) {
    uint16_t count = 0;
    if (dos.readChunk(handle, count) != 0) {
      ok = false;
      break;
    }
    if (count == 0) break;
    std::vector<uint8_t> chunk = dos.transferred(count);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    if (bytes.size() > kMostBytesRead) break;
  }
  dos.close(handle);
  return ok;
}

}  // namespace

RealProgramFile LoadRealProgramFile(pc::Machine& machine, DosServices& dos, const std::string& dosPath) {
  RealProgramFile file;
  if (!pc::Cpu::of(machine)) return file;
  std::vector<uint8_t> bytes;
  if (!ReadWhole(dos, dosPath, bytes)) return file;
  bool exe = pc::HasExeSignature(bytes);
  // The signature is tested first, so an MZ file named .COM counts as an EXE.
  if (!exe && !EndsWithCom(dosPath)) return file;
  file.program = pc::MakeRealProgram(machine, dosPath, bytes);
  if (!file.program) file.refusal = exe ? "Error in EXE file\r\n" : "Program too big to fit in memory\r\n";
  return file;
}

}  // namespace prompt
