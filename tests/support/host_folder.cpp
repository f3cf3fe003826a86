/*
 * Makes a uniquely named folder in the host's temporary directory, writes files into it, mounts it
 * for a machine and deletes it with its contents.
 */
#include "tests/support/host_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "pc/dos/dos.hpp"

namespace txtest {

HostFolder::HostFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvix-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so the pattern must be a writable string.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
  path_ = pattern;
}

HostFolder::~HostFolder() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void HostFolder::write(const std::string& name, std::span<const uint8_t> bytes) const {
  std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

void HostFolder::mountOn(pc::Machine& machine, char drive) const { machine.dos().mount(drive, path_); }

}  // namespace txtest
