// The binder (txbind) over any viewer program and any help file. A bound
// copy it makes must be one that the readers take: its trailer ends the
// file and leads to the help data right behind the program, which reads
// back whole.
// Input: the viewer's length n (2 bytes), n bytes of viewer, the name field
// (12), the hot key (2), whether a hot key was given (1), the hot key
// name's length m (1), m bytes of name, then the help file.
#include "fuzz/support/check.hpp"
#include "fuzz/support/fuzz_bytes.hpp"
#include "helpfile/records.hpp"
#include "tools/txbind/binding.hpp"
#include "helpfile/help_data_reading.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  txfuzz::FuzzBytes in(data, size);
  txbind::BindRequest request;
  request.viewer = in.take(in.word());
  request.nameField = txfuzz::AsText(in.take(12));
  request.hotKey = in.word();
  request.hotKeyGiven = in.byte() & 1;
  request.hotKeyName = txfuzz::AsText(in.take(in.byte()));
  request.help = in.rest();
  std::vector<uint8_t> bound;
  if (!txbind::BindHelpFile(request, bound).empty()) return 0;
  auto trailer = helpfile::BoundTrailerOf(bound);
  txfuzz::Check(trailer.has_value(), "a bound copy ends in a trailer");
  txfuzz::Check(trailer->headerPos == request.viewer.size(), "the help data begins right behind the program");
  helpfile::HelpSource help;
  txfuzz::Check(helpfile::ReadHelpSource(bound, trailer->headerPos, help).empty(), "the bound help data reads back");
  return 0;
}
