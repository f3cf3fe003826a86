// The identity block of the viewer programs: found once in a program file,
// its name field rewritten by binding and read by the running program.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "helpfile/program_identity.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/tools/tool_fixture.hpp"
#include "helpfile/help_data_reading.hpp"
#include "tests/support/shell_command.hpp"

namespace txtest {
namespace {

using helpfile::ProgramIdentity;
using kinds::ProgramKind;

// ReadHostFile reports failure as a message and success as an empty string. The check here is an
// EXPECT, so an unreadable file marks the test failed but still returns whatever was read, and the
// caller's own checks then run on those bytes.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(txhc::ReadHostFile(path, bytes), "");
  return bytes;
}

std::string Output(const std::string& command) { return txtest::RunShell(command).output; }

class Identity : public ToolTest {};

TEST_F(Identity, IsFoundWithItsKindAndNameField) {
  // ViewerBytes fills 300 bytes with 90h and copies the block in at offset 100, which is where the
  // position expected below comes from.
  std::vector<uint8_t> program = ViewerBytes<ProgramKind::kTxTsrM>();
  ProgramIdentity identity;
  ASSERT_EQ(helpfile::FindProgramIdentity(program, identity), helpfile::kIdentityFound);
  EXPECT_EQ(identity.position, 100u);
  EXPECT_EQ(kinds::KindOf(identity), ProgramKind::kTxTsrM);
  EXPECT_EQ(identity.kindField, "TXTSRM  ");
  EXPECT_EQ(identity.nameField, "12345678.EXE");

  // WriteNameField takes the identity that the first search filled in, so the search must come
  // before it. The new name is padded to the field's 12 characters (7 letters and 5 blanks), and a
  // second search proves that the rewritten block is still recognised.
  helpfile::WriteNameField(program, identity, "DEMOHLP     ");
  ASSERT_EQ(helpfile::FindProgramIdentity(program, identity), helpfile::kIdentityFound);
  EXPECT_EQ(identity.nameField, "DEMOHLP     ");
}

TEST_F(Identity, MissingRepeatedOrCutShort) {
  ProgramIdentity identity;
  // A thousand zero bytes hold no block, so the answer is "none" rather than an empty identity.
  EXPECT_EQ(helpfile::FindProgramIdentity(std::vector<uint8_t>(1000, 0), identity), helpfile::kNoIdentity);
  std::vector<uint8_t> twice = ViewerBytes<ProgramKind::kTxExe>();
  std::vector<uint8_t> again = ViewerBytes<ProgramKind::kTxDocs>();
  // Joining two 300-byte programs puts blocks at offsets 100 and 400. They are of different kinds,
  // which shows that two blocks count as a repeat even when they don't match.
  twice.insert(twice.end(), again.begin(), again.end());
  EXPECT_EQ(helpfile::FindProgramIdentity(twice, identity), helpfile::kIdentityRepeated);
  std::vector<uint8_t> cut = ViewerBytes<ProgramKind::kTxExe>();
  // The file now ends one byte before the block does. A block that starts properly but runs past
  // the end must count as absent.
  cut.resize(100 + helpfile::kIdentityBlockSize - 1);
  EXPECT_EQ(helpfile::FindProgramIdentity(cut, identity), helpfile::kNoIdentity);
}

// A name that fits 8.3 is only put in upper case and padded to 12 characters. Otherwise the base
// is cut to six characters before "~1": "123456789" becomes "123456~1", and "name.exes" gets an
// alias because its extension has four letters. A dropped blank also forces an alias, as "my file"
// shows. An empty name gives no field.
TEST(NameField, OfDosFileNamesAndAliases) {
  const std::pair<const char*, const char*> cases[] = {
      {"demohlp", "DEMOHLP     "},   {"txlib.exe", "TXLIB.EXE   "}, {"12345678.EXE", "12345678.EXE"},
      {"a.b", "A.B         "},      {"123456789", "123456~1    "}, {"name.exes", "NAME~1.EXE  "},
      {"my file", "MYFILE~1    "},  {"", nullptr},                  {"a-long-name.exe", "A-LONG~1.EXE"},
  };
  for (auto [name, field] : cases) {
    auto got = helpfile::NameFieldFor(name);
    if (field == nullptr) {
      EXPECT_FALSE(got.has_value()) << name;
    } else {
      // With value_or, a missing field shows up as a failed comparison with "none" instead of a
      // read from an empty optional.
      EXPECT_EQ(got.value_or("none"), field) << name;
    }
  }
}

TEST(KindField, EveryKindReadsBack) {
  for (ProgramKind kind :
       {ProgramKind::kTxExe, ProgramKind::kTxExeM, ProgramKind::kTxTsr, ProgramKind::kTxTsrM, ProgramKind::kTxDocs,
        ProgramKind::kTxSave}) {
    EXPECT_EQ(kinds::KindField(kind).size(), helpfile::kProgramKindSize);
    EXPECT_EQ(kinds::KindOfField(kinds::KindField(kind)), kind);
  }
  // The text has the right length of eight characters, so it is refused for its content alone.
  EXPECT_EQ(kinds::KindOfField("TXHC    "), ProgramKind::kUnknown);
}

// Every built program that links a block holds it exactly once, debug
// information included; the tools, which only look for it, hold none.
TEST(BuiltPrograms, HoldTheirBlockExactlyOnce) {
  // The kind beside each file is the one expected. For viewers added from TX_VIEWER_FILES,
  // kUnknown means that no particular kind is expected.
  std::vector<std::pair<std::string, ProgramKind>> programs = {
      {TX_TESTS_DIR "/tx_standin_txtsrm", ProgramKind::kTxTsrM},
      {TX_TESTS_DIR "/tx_standin_txexem", ProgramKind::kTxExeM},
      {TX_TESTS_DIR "/tx_standin_txdocs", ProgramKind::kTxDocs},
  };
  std::istringstream viewers(TX_VIEWER_FILES);
  for (std::string file; std::getline(viewers, file, '|');) {
    // A viewer program that has not been built is looked at once it is.
    if (std::filesystem::exists(file)) programs.push_back({file, ProgramKind::kUnknown});
  }
  for (const auto& [file, kind] : programs) {
    ProgramIdentity identity;
    ASSERT_EQ(helpfile::FindProgramIdentity(FileBytes(file), identity), helpfile::kIdentityFound) << file;
    if (kind != ProgramKind::kUnknown) {
      EXPECT_EQ(kinds::KindOf(identity), kind) << file;
    }
    // This check covers the viewers listed without a kind: whichever kind they carry, it must be
    // one that KindOf recognises.
    EXPECT_NE(kinds::KindOf(identity), ProgramKind::kUnknown) << file;
    // An unbound program still carries the 12-character placeholder; only binding replaces it.
    EXPECT_EQ(identity.nameField, "12345678.EXE") << file;
  }
  for (const char* tool : {TX_TXHC, TX_TXBIND}) {
    ProgramIdentity identity;
    EXPECT_EQ(helpfile::FindProgramIdentity(FileBytes(tool), identity), helpfile::kNoIdentity) << tool;
  }
}

// The bound copies made by tx_bind_help at build time: the running program
// reads the name field that binding wrote.
TEST(BoundAtBuildTime, ProgramsReadTheirNewNameField) {
  EXPECT_EQ(Output(TX_TESTS_DIR "/tx_standin_txtsrm"), "|TXTSRM  |12345678.EXE|\n");
  EXPECT_EQ(Output(TX_TESTS_DIR "/tstdemo"), "|TXTSRM  |TSTDEMO     |\n");
  EXPECT_EQ(Output(TX_TESTS_DIR "/tstlib"), "|TXEXEM  |TSTLIB      |\n");

  std::vector<uint8_t> demo = FileBytes(TX_TESTS_DIR "/tstdemo");
  auto trailer = helpfile::BoundTrailerOf(demo);
  ASSERT_TRUE(trailer.has_value());
  EXPECT_EQ(trailer->hotKey, 0x063B);
  // Eighteen characters are compared because the name has 17: the last one shows that blanks
  // follow it.
  EXPECT_EQ(std::string(trailer->hotKeyName.begin(), trailer->hotKeyName.begin() + 18), "Ctrl-LeftShift-F1 ");
  // Help data starts right where the program ends, so the header's position equals the size of the
  // unbound program.
  EXPECT_EQ(trailer->headerPos, FileBytes(TX_TESTS_DIR "/tx_standin_txtsrm").size());
  helpfile::HelpSource help;
  ASSERT_EQ(helpfile::ReadHelpSource(demo, trailer->headerPos, help), "");
  // The first screen is indexed next, so an empty list has to stop the test here.
  ASSERT_FALSE(help.screens.empty());
  EXPECT_EQ(help.screens[0].name, "CONTENTS");
}

}  // namespace
}  // namespace txtest
