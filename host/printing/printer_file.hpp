#pragma once
// A printer whose output goes to a host file (--prn).
#include <cstdio>
#include <memory>
#include <string>

#include "pc/dos/dos.hpp"

namespace host {

class PrinterFile : public pc::PrinterPort {
 public:
  // Creates (or empties) the file; null when it cannot be opened.
  static std::shared_ptr<PrinterFile> create(const std::string& path);
  ~PrinterFile() override;
  bool write(std::span<const uint8_t> bytes) override;

 private:
  explicit PrinterFile(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

}  // namespace host
