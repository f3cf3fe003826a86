// TXDOCS over any program file: the manual trailer, the page index and the
// pages, read under a random script of pager, page-number and print keys,
// printing to a printer that may refuse or to a file on a drive that may be
// write-protected. DOS must never prompt, and a run that ended leaves no
// file open.
// Input: options (1 byte), script length n (1), n script bytes, then the
// bytes of the program file.
#include "programs/manual/txdocs.hpp"
#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "fuzz/support/scripted_keys.hpp"
#include "pc/dos/dos.hpp"

namespace {

// Refuses the first `failures` writes, or every write while not ready.
class FlakyPrinter : public pc::PrinterPort {
 public:
  FlakyPrinter(bool notReady, int failures) : notReady_(notReady), failures_(failures) {}
  bool write(std::span<const uint8_t>) override {
    if (notReady_) return false;
    if (failures_ == 0) return true;
    --failures_;
    return false;
  }

 private:
  bool notReady_;
  int failures_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  uint8_t options = in.byte();
  txfuzz::FuzzBytes scriptBytes(in.take(in.byte()));
  std::string script = txfuzz::ScriptFromBytes(scriptBytes, 255);
  txfuzz::FuzzPc pc;
  pc::Dos& dos = pc.machine().dos();
  dos.setPrinter("PRN", std::make_shared<FlakyPrinter>(options & 1, options >> 4));
  pc.writeFile("TXDOCS.EXE", in.rest());
  if (options & 2) dos.setDriveState('C', pc::DriveState::WriteProtected);
  bool ended = pc.run(std::make_shared<manual::TxDocs>(), "C:\\TXDOCS.EXE", "", script);
  txfuzz::Check(dos.criticalPrompts() == 0, "DOS never prompts");
  if (ended) txfuzz::Check(dos.openFiles() == 0, "no file open after TXDOCS ended");
  return 0;
}
