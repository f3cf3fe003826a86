#pragma once
// Whole files through DOS handle calls, moved in pieces through the
// program's transfer area: reading a help file, a bound program or a
// capture, and replacing a file so that it is never left damaged. A new
// version is written to a new file beside the old one; the old one is then
// renamed aside, the new one renamed into its place, and the old one
// deleted. Whenever the run stops, the old file is whole under its own
// name or under the name it was set aside as.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/dos_file_calls.hpp"

namespace editor {

constexpr uint16_t kFileNotFound = 2;

class DocumentFiles {
 public:
  // transfer: at least 128 bytes of the program's data, for names and bytes.
  DocumentFiles(pc::Machine& machine, pc::FarPtr transfer, uint16_t transferSize);

  // 0 and the file's bytes, or the DOS error code.
  uint16_t readWhole(std::string_view name, std::vector<uint8_t>& bytes);
  // 0 when `name` holds exactly `bytes` afterwards, or the DOS error code
  // (the old file then stays as it was).
  uint16_t replaceWhole(std::string_view name, std::span<const uint8_t> bytes);
  // Writes a file of that name whatever stood there (the editor's own side files).
  uint16_t writeWhole(std::string_view name, std::span<const uint8_t> bytes);
  // A new file beside `of` holding bytes; its name in `made`.
  uint16_t writeBeside(std::string_view of, std::span<const uint8_t> bytes, std::string& made);
  uint16_t remove(std::string_view name);
  bool exists(std::string_view name);

 private:
  pc::FarPtr name(std::string_view text, int slot);
  uint16_t writeAll(uint16_t handle, std::span<const uint8_t> bytes);
  // A name beside `of` with the extension $NN (or ~NN) that no file has.
  uint16_t createBeside(std::string_view of, char mark, std::string& made, uint16_t& handle);
  uint16_t renameAside(std::string_view of, std::string& aside);

  pc::Machine& machine_;
  screen::DosFileCalls calls_;
  pc::FarPtr transfer_;
  uint16_t transferSize_;
};

// The name with its extension replaced (a DOS name of 8.3).
std::string WithExtension(std::string_view name, std::string_view extension);

}  // namespace editor
