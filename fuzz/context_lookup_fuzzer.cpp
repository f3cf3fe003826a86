// The resident viewer's context lookup over any screen line and any help
// file: the word around the cursor's column, then the bisection over the
// file's name index, however unsorted, short or repetitive it is, and the
// later tries with the line's edge columns and without punctuation. The
// result is screen 1 or a screen the index named, and the search seeks no
// more than three times for each of the floor(log2(screenCount)) + 1 names
// it may compare.
// Input: the cursor's column (1 byte), the line (80 bytes), then the file.
#include <array>
#include <bit>

#include "fuzz/support/check.hpp"
#include "fuzz/support/dos_call_counter.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "fuzz/support/fuzz_pc.hpp"
#include "programs/tsr/context_lookup.hpp"

namespace {

int Lookup(int column, const std::string& line, pc::Machine& machine, const pc::ProcessInfo& process) {
  helpfile::DosFiles files(machine, {{0x0000, process.dataSeg}, 0x200, {0x0000, process.codeSeg}});
  int16_t error = 0;
  int16_t handle = files.open("C:\\HELP.HLP", error);
  txfuzz::Check(handle != -1, "the file opens");
  std::array<uint8_t, helpfile::FileHeader::kSize> bytes{};
  files.read(handle, bytes, error);
  helpfile::FileHeader header = helpfile::FileHeader::decode(bytes);

  std::string word = tsr::WordAt(line, column);
  txfuzz::Check(word.size() <= 78, "a word lies between the line's first and last column");
  txfuzz::DosCallCounter seeks(machine, 0x42, {0x0010, process.codeSeg});
  int16_t screen = tsr::ScreenNamed(files, handle, header, word);
  int count = static_cast<int16_t>(header.screenCount);
  uint64_t names = count < 1 ? 0 : std::bit_width(static_cast<unsigned>(count));
  txfuzz::Check(seeks.count() <= 3 * names, "no more than three seeks for each name a bisection compares");
  txfuzz::Check(screen == 1 || seeks.count() > 0, "a screen other than 1 only from the index");
  txfuzz::Check(tsr::WordReachingTheEdges(line, column).size() <= 80, "a word lies within the line");
  int16_t context = tsr::ScreenForWordAt(files, handle, header, line, column);
  txfuzz::Check(context != 0, "the word's tries always give a screen to show");
  files.close(handle, error);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  int column = in.byte();
  std::string line(80, ' ');
  std::span<const uint8_t> text = in.take(line.size());
  std::copy(text.begin(), text.end(), line.begin());
  txfuzz::FuzzPc pc;
  pc.writeFile("HELP.HLP", in.rest());
  auto body = [column, &line](pc::Machine& m, const pc::ProcessInfo& p) { return Lookup(column, line, m, p); };
  pc.run(std::make_shared<txfuzz::BodyProgram>("LOOKUP", body), "C:\\LOOKUP.EXE", "", "");
  return 0;
}
