// Opening any file as a help file (TxOpenHelpFile) and, when it opens,
// reading its screens, names, links and name index by their positions and
// composing the screens' text lines, as the viewers do; each record and
// each link once (support/help_reading.hpp).
// Input: the screen number asked for (2 bytes), then the file's bytes.
#include <algorithm>
#include <array>

#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "fuzz/support/help_reading.hpp"
#include "helpfile/open_help_file.hpp"
#include "helpfile/screen_reading.hpp"
#include "pc/dos/dos.hpp"

namespace {

using txfuzz::Check;

// Enough screens and index entries to reach every area of a small file.
constexpr int kMaxRead = 40;

int OpenAndRead(int16_t screen, pc::Machine& machine, const pc::ProcessInfo& process) {
  helpfile::DosFiles files(machine, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}});
  int16_t handle = -1;
  int16_t erFlag = 0;
  int16_t screenOrFileType = screen;
  std::array<uint8_t, helpfile::FileHeader::kSize> header{};
  helpfile::TxOpenHelpFile(files, "C:\\HELP.HLP", handle, erFlag, screenOrFileType, header);
  Check(handle != -1, "the file opens");
  Check(screenOrFileType == helpfile::kStandAlone || screenOrFileType == helpfile::kBound, "a FileType");
  Check(erFlag == 0 || erFlag == helpfile::kNotAHelpFile || erFlag == helpfile::kInvalidScreen,
        "an error code of a file that opened");
  if (erFlag == 0) {
    helpfile::FileHeader h = helpfile::FileHeader::decode(header);
    int count = std::min<int>(static_cast<int16_t>(h.screenCount), kMaxRead);
    txfuzz::HelpReading reading(files, handle, h);
    for (int n = 1; n <= count; ++n) reading.Screen(n);
    for (int k = 1; k <= count; ++k) {
      int16_t error = 0;
      helpfile::ReadNameIndexScreen(files, handle, h, k, error);
    }
  }
  int16_t error = 0;
  files.close(handle, error);
  Check(error == 0, "the file closes");
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  int16_t screen = static_cast<int16_t>(in.word());
  txfuzz::FuzzPc pc;
  pc.writeFile("HELP.HLP", in.rest());
  auto body = [screen](pc::Machine& m, const pc::ProcessInfo& p) { return OpenAndRead(screen, m, p); };
  pc.run(std::make_shared<txfuzz::BodyProgram>("HELPREAD", body), "C:\\HELPREAD.EXE", "", "");
  Check(pc.machine().dos().openFiles() == 0, "no file left open");
  return 0;
}
