// The help compiler's reader (txhc --decompile) over any file: a help file
// or a bound viewer program, checked position by position. Whatever it reads
// must decompile, and write back into help data.
#include <cstdio>
#include <cstdlib>

#include "helpfile/help_data_writer.hpp"
#include "helpfile/source/decompiler.hpp"
#include "helpfile/help_data_reading.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  auto headerPos = helpfile::LocateHelpData(file);
  if (!headerPos) return 0;
  helpfile::HelpSource help;
  if (!helpfile::ReadHelpSource(file, *headerPos, help).empty()) return 0;
  std::vector<std::string> warnings;
  helpsource::DecompileHelpSource(help, warnings);
  helpfile::WriteHelpData(help, 0);
  return 0;
}
