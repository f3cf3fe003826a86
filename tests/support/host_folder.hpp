#pragma once
// A temporary host folder for a test, mounted as a drive of a booted machine
// and removed with the object.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "pc/core/machine.hpp"

namespace txtest {

class HostFolder {
 public:
  HostFolder();
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file of these bytes (name relative to the folder).
  void write(const std::string& name, std::span<const uint8_t> bytes) const;
  // Mounts the folder as a drive of the machine's DOS.
  void mountOn(pc::Machine& machine, char drive) const;

 private:
  std::filesystem::path path_;
};

}  // namespace txtest
