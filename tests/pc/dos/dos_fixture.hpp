#pragma once
// A booted machine with stand-ins for the BIOS keyboard, video and timer
// services, so that DOS can be tested on its own: keys come from a queue,
// teletype output lands in colour video memory.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/dos/dos.hpp"

namespace dostest {

struct Block {
  uint16_t mcb = 0;
  char signature = 0;
  uint16_t owner = 0;
  uint16_t size = 0;
  std::string name;
};

// A program whose main is the function given.
class TestProgram : public pc::Program {
 public:
  using Body = std::function<int(pc::Machine&, const pc::ProcessInfo&)>;
  TestProgram(std::string name, Body body, uint16_t code, uint16_t data)
      : name_(std::move(name)), body_(std::move(body)), code_(code), data_(data) {}
  std::string name() const override { return name_; }
  uint16_t codeParagraphs() const override { return code_; }
  uint16_t dataParagraphs() const override { return data_; }
  int main(pc::Machine& m, const pc::ProcessInfo& p) override { return body_(m, p); }

 private:
  std::string name_;
  Body body_;
  uint16_t code_, data_;
};

inline std::shared_ptr<pc::Program> program(std::string name, TestProgram::Body body, uint16_t code = 0x10,
                                            uint16_t data = 0x100) {
  return std::make_shared<TestProgram>(std::move(name), std::move(body), code, data);
}

class DosMachine {
 public:
  explicit DosMachine(const pc::MachineConfig& config = {});

  pc::Machine& m() { return *machine_; }
  pc::Dos& dos() { return machine_->dos(); }
  // INT 21h with AH = function.
  pc::Regs call(uint8_t function, pc::Regs r = {});
  uint8_t inDos() const;

  // The chain as it stands in memory, from the first MCB through 'Z'.
  std::vector<Block> chain() const;
  // Signatures 'M' then one 'Z', sizes and headers adding up to the arena.
  ::testing::AssertionResult chainIsConsistent() const;

  // Row of the screen as text (trailing blanks removed).
  std::string row(int r) const;
  void type(const std::string& text);  // queues keys with their characters
  void key(uint16_t code) { keys.push_back(code); }
  // Replaces a vector with a handler that runs before the previous one.
  void hook(uint8_t n, std::function<void(pc::Regs&)> before);

  std::deque<uint16_t> keys;  // scan code in the high byte, character in the low byte
  int bells = 0;

 private:
  std::unique_ptr<pc::Machine> machine_;
  int cursorRow_ = 0, cursorColumn_ = 0;
  uint16_t nextHook_ = 0x0100;
};

// A fresh host folder mounted as the machine's drive C:, removed at the end.
class MountedFolder {
 public:
  MountedFolder(DosMachine& d, const std::string& name);
  ~MountedFolder();
  const std::filesystem::path& path() const { return path_; }
  std::string read(const std::string& file) const;  // a file's bytes

 private:
  std::filesystem::path path_;
};

}  // namespace dostest
