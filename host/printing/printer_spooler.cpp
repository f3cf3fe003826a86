#include "host/printing/printer_spooler.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace host {

namespace {

bool commandOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t begin = 0; begin <= folders.size();) {
    size_t end = folders.find(':', begin);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(begin, end - begin);
    begin = end + 1;
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<PrinterSpooler> PrinterSpooler::create() {
  return std::shared_ptr<PrinterSpooler>(new PrinterSpooler());
}

PrinterSpooler::~PrinterSpooler() { endOfJob(); }

// The command line is fixed; nothing of the program's reaches the shell.
bool PrinterSpooler::write(std::span<const uint8_t> bytes) {
  if (!looked_) {
    looked_ = true;
    present_ = commandOnPath("lp");
    // A spooler that goes away mid-job must fail the write, not end the host.
    if (present_) std::signal(SIGPIPE, SIG_IGN);
  }
  if (!present_) return false;
  if (!job_) job_ = ::popen("lp -s 2>/dev/null", "w");
  if (!job_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), job_) == bytes.size() && std::fflush(job_) == 0) return true;
  endOfJob();
  return false;
}

void PrinterSpooler::endOfJob() {
  if (!job_) return;
  ::pclose(job_);
  job_ = nullptr;
}

}  // namespace host
