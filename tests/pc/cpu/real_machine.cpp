/*
 * Boots a machine with the x86 processor attached and gives it a new host folder as drive C:. A
 * run reads the program's bytes from the test directories and hands them straight to the loader,
 * so the folder needs no copy of the program.
 */
#include "tests/pc/cpu/real_machine.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "pc/cpu/cpu.hpp"
#include "pc/bios/bios.hpp"
#include "pc/cpu/real_program.hpp"

namespace cputest {

// The build tree's programs win over Debian's when both have the name.
std::vector<uint8_t> ProgramBytes(const std::string& name) {
  std::ifstream in(std::filesystem::path(TX_REALMODE_DIR) / name, std::ios::binary);
  if (!in) in.open(std::filesystem::path(TX_DEBIAN_DOS_DIR) / name, std::ios::binary);
  if (!in) throw std::runtime_error("test program missing: " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RealMachine::RealMachine() {
  pc::MachineConfig config;
  config.cpu = pc::attachProcessor;
  machine_ = pc::boot(config);
  std::random_device random;
  folder_ = std::filesystem::temp_directory_path() / ("tx-cpu-" + std::to_string(random()));
  std::filesystem::create_directories(folder_);
  machine_->dos().mount('C', folder_);
  machine_->dos().setDefaultDrive('C');
}

// The error code overload keeps a failed removal from throwing out of the destructor.
RealMachine::~RealMachine() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

int RealMachine::run(const std::string& name, const std::string& tail) {
  std::vector<uint8_t> bytes = ProgramBytes(name);
  auto program = pc::MakeRealProgram(*machine_, "C:\\" + name, bytes);
  if (!program) throw std::runtime_error("not a program: " + name);
  return machine_->dos().run(program, "C:\\" + name, tail);
}

// Row 1 reads cell row 0; the mask keeps the character and drops the attribute above it.
std::string RealMachine::row(int row) const {
  pc::TextScreen s = pc::displayedScreen(*machine_);
  std::string text;
  for (int c = 0; c < s.columns; ++c) text.push_back(static_cast<char>(s.cell(row - 1, c) & 0xFF));
  return text;
}

}  // namespace cputest
