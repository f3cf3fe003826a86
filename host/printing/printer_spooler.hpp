#pragma once
// A printer whose output goes to the host's print spooler: each job (from the
// first byte to the program closing the printer) is piped into one `lp` run.
#include <cstdio>
#include <memory>

#include "pc/dos/dos.hpp"

namespace host {

class PrinterSpooler : public pc::PrinterPort {
 public:
  // The spooler is looked for at the first print, not at every start: a
  // host without an `lp` command on its PATH has a printer that is not ready.
  static std::shared_ptr<PrinterSpooler> create();
  ~PrinterSpooler() override;
  bool write(std::span<const uint8_t> bytes) override;
  void endOfJob() override;

 private:
  PrinterSpooler() = default;
  bool looked_ = false;
  bool present_ = false;
  std::FILE* job_ = nullptr;
};

}  // namespace host
