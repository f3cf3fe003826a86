// The help compiler (txhc) over any source text. Source that compiles must
// give help data that its own reader reads back, and the decompiled source
// of that data must compile again whenever the decompiler gave no warning.
#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "helpfile/help_data_writer.hpp"
#include "helpfile/source/decompiler.hpp"
#include "helpfile/help_data_reading.hpp"
#include "helpfile/source/help_source_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source = txfuzz::AsText({data, size});
  helpsource::ParsedSource parsed = helpsource::ParseHelpSource(source);
  if (!parsed.errors.empty()) return 0;
  std::vector<uint8_t> file = helpfile::WriteHelpData(parsed.help, 0);
  if (helpfile::BoundTrailerOf(file)) return 0;  // txhc refuses to write such a file
  auto headerPos = helpfile::LocateHelpData(file);
  txfuzz::Check(headerPos == 0u, "compiled help data is found at position 0");
  helpfile::HelpSource read;
  txfuzz::Check(helpfile::ReadHelpSource(file, 0, read).empty(), "compiled help data reads back");
  txfuzz::Check(read.screens.size() == parsed.help.screens.size(), "every screen reads back");
  std::vector<std::string> warnings;
  std::string again = helpsource::DecompileHelpSource(read, warnings);
  if (warnings.empty()) txfuzz::Check(helpsource::ParseHelpSource(again).errors.empty(), "decompiled source compiles");
  return 0;
}
