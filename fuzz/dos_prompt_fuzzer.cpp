// The DOS prompt (txdos) over any typed lines, with a file of any bytes on
// drive C: that the lines may type, list or run as a program. DOS must
// never prompt, and after EXIT no file may stay open.
// Input: the length n of the file (2 bytes), n bytes of C:\PROG.EXE, then
// the typed text, one command a line (characters outside 20h-7Eh dropped).
#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "pc/dos/dos.hpp"
#include "apps/all_programs.hpp"
#include "programs/prompt/dos_prompt.hpp"

namespace {

// Each line typed in turn and ended with Enter, at most 40 lines.
std::string TypedLines(std::span<const uint8_t> text) {
  std::string script;
  std::string line;
  int lines = 0;
  auto type = [&] {
    if (!line.empty()) script += "\"" + line + "\" ";
    script += "Enter ";
    line.clear();
    ++lines;
  };
  for (uint8_t c : text) {
    if (lines == 40) break;
    if (c == '\n') {
      type();
    } else if (c >= 0x20 && c <= 0x7E) {
      if (c == '"' || c == '\\') line += '\\';
      line += static_cast<char>(c);
    }
  }
  if (lines < 40 && !line.empty()) type();
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  std::span<const uint8_t> file = in.take(in.word());
  std::string script = TypedLines(in.rest());
  txfuzz::FuzzPc pc;
  pc.writeFile("PROG.EXE", file);
  pc.writeFile("DATA.TXT", file);
  bool ended = pc.run(apps::DosPromptFactory()(nullptr), "C:\\TXDOS.EXE", "", script);
  pc::Dos& dos = pc.machine().dos();
  txfuzz::Check(dos.criticalPrompts() == 0, "DOS never prompts");
  if (ended) txfuzz::Check(dos.openFiles() == 0, "no file open after EXIT");
  return 0;
}
