// txmanual: binds a manual written as plain text to the TXDOCS program.
//
//   txmanual PROGRAM SOURCE OUTPUT
//
// OUTPUT becomes PROGRAM with the manual of SOURCE appended, executable like
// PROGRAM. It is written beside itself first and then renamed, so that a
// running copy of OUTPUT is never written into.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/txmanual/manual_image.hpp"
#include "tools/txmanual/manual_source.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: txmanual PROGRAM SOURCE OUTPUT\n"
    "       txmanual --help | --version\n"
    "Writes OUTPUT: the TXDOCS program PROGRAM with the manual written in the\n"
    "plain-text file SOURCE appended (%title, %document and %page lines, form\n"
    "feeds between pages, at most 60 lines a page and 80 characters a line).\n";

// An empty file counts as read and gives empty bytes. A file that cannot be opened also gives
// empty bytes, so only the return value tells the two apart.
bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && in.is_open();
}

// Returns the exit status for failure, so that main can write "return Fail(...)".
int Fail(const std::string& message) {
  std::cerr << "txmanual: " << message << "\n";
  return 1;
}

bool WriteOutput(const fs::path& output, const std::string& program, const std::vector<uint8_t>& manual,
                 const fs::path& permissionsFrom) {
  // The suffix is added to the whole file name, "manual" becoming "manual.partial". The partial
  // file thus lies in the directory of the output, where a rename can replace the output in one
  // step.
  fs::path partial = output;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(program.data(), static_cast<std::streamsize>(program.size()));
    out.write(reinterpret_cast<const char*>(manual.data()), static_cast<std::streamsize>(manual.size()));
    // Closing flushes what is still buffered, so the stream is tested only afterwards; a disk that
    // fills up at the last moment is then noticed too.
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  // The permissions are set before the rename, so that the output does not appear under its final
  // name while it is not yet executable.
  fs::permissions(partial, fs::status(permissionsFrom, ec).permissions(), ec);
  if (!ec) fs::rename(partial, output, ec);
  // After a failed step the partial file is removed, and an output that existed before keeps its
  // content.
  if (ec) fs::remove(partial);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "txmanual (Tarvix) " TX_VERSION "\n";
    return 0;
  }
  if (args.size() != 3) {
    std::cerr << kUsage;
    return 2;
  }
  const fs::path program = args[0], source = args[1], output = args[2];
  std::string image, text;
  if (!ReadFile(program, image)) return Fail("cannot read " + program.string());
  if (!ReadFile(source, text)) return Fail("cannot read " + source.string());

  txmanual::ManualSource manual;
  std::string problem = txmanual::ParseManualSource(text, manual);
  std::vector<txmanual::StoredPage> pages;
  if (problem.empty()) problem = txmanual::EncodePages(manual, pages);
  if (!problem.empty()) return Fail(source.string() + ": " + problem);

  // The size of the program is passed along because the positions stored in the manual data count
  // from the start of the finished file.
  std::vector<uint8_t> data =
      txmanual::ManualData(image.size(), txmanual::CentredTitle(manual.title), manual.document, pages);
  if (!WriteOutput(output, image, data, program)) return Fail("cannot write " + output.string());
  return 0;
}
