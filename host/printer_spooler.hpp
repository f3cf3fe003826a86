#pragma once
// A printer whose output goes to the host's print spooler: each job (from the
// first byte to the program closing the printer) is piped into one `lp` run.
#include <cstdio>
#include <memory>

#include "pc/dos/dos.hpp"

namespace pc_host {

class PrinterSpooler : public pc::PrinterPort {
 public:
  // Null when the host has no `lp` command on its PATH.
  static std::shared_ptr<PrinterSpooler> create();
  ~PrinterSpooler() override;
  bool write(std::span<const uint8_t> bytes) override;
  void endOfJob() override;

 private:
  PrinterSpooler() = default;
  std::FILE* job_ = nullptr;
};

}  // namespace pc_host
