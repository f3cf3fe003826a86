#include "host/printing/printer_file.hpp"

namespace host {

std::shared_ptr<PrinterFile> PrinterFile::create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  return std::shared_ptr<PrinterFile>(new PrinterFile(f));
}

PrinterFile::~PrinterFile() { std::fclose(file_); }

// Each write reaches the file at once, so that nothing printed is lost when
// the run ends abruptly.
bool PrinterFile::write(std::span<const uint8_t> bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return false;
  return std::fflush(file_) == 0;
}

}  // namespace host
