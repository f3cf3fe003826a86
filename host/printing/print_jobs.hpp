#pragma once
// The printer as the host watches it: a print job is in progress from its
// first byte until the program that prints ends it (closes the printer).
// While one is, the terminal host keeps the timer ticking.
#include <memory>

#include "pc/dos/dos.hpp"

namespace host {

class PrintJobWatch : public pc::PrinterPort {
 public:
  explicit PrintJobWatch(std::shared_ptr<pc::PrinterPort> printer) : printer_(std::move(printer)) {}
  bool write(std::span<const uint8_t> bytes) override {
    inProgress_ = true;
    return printer_->write(bytes);
  }
  void endOfJob() override {
    printer_->endOfJob();
    inProgress_ = false;
  }
  bool jobInProgress() const { return inProgress_; }

 private:
  std::shared_ptr<pc::PrinterPort> printer_;
  bool inProgress_ = false;
};

}  // namespace host
