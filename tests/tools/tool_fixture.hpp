#pragma once
// What the tools' tests share: a scratch folder, files in and out of it, and
// the tools run on argument lists with their messages kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "helpfile/program_identity.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/support/host_folder.hpp"
#include "tools/txbind/txbind_command.hpp"
#include "tools/txhc/host_files.hpp"
#include "tools/txhc/txhc_command.hpp"
#include "tools/txmanual/txmanual_command.hpp"

namespace txtest {

struct ToolRun {
  int status = 0;
  std::string out;
  std::string err;
};

class ToolTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder_.path() / name); }
  void writeText(const std::string& name, const std::string& text) const {
    folder_.write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const { folder_.write(name, bytes); }
  std::vector<uint8_t> bytes(const std::string& name) const {
    std::vector<uint8_t> out;
    EXPECT_EQ(txhc::ReadHostFile(path(name), out), "") << name;
    return out;
  }
  // The folder's files, for checking that a refusal wrote nothing.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static ToolRun txhc(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = txhc::RunTxhc(args, out, err);
    return {status, out.str(), err.str()};
  }
  static ToolRun txbind(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = txbind::RunTxbind(args, out, err);
    return {status, out.str(), err.str()};
  }
  static ToolRun txmanual(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = txmanual::RunTxmanual(args, out, err);
    return {status, out.str(), err.str()};
  }
  // A small program file that carries one identity block of this kind.
  template <kinds::ProgramKind kind>
  static std::vector<uint8_t> ViewerBytes() {
    std::vector<uint8_t> program(300, 0x90);
    constexpr auto block = kinds::IdentityBlockOf(kind);
    std::copy(std::begin(block.bytes), std::end(block.bytes), program.begin() + 100);
    return program;
  }
  // Compiles a source written into the folder; fails the test on errors.
  std::vector<uint8_t> compiled(const std::string& source) {
    writeText("in.txh", source);
    ToolRun run = txhc({path("in.txh"), path("out.hlp")});
    EXPECT_EQ(run.status, 0) << run.err;
    return bytes("out.hlp");
  }

  HostFolder folder_;
};

}  // namespace txtest
