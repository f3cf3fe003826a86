// The manual binder's command line: the bound program it writes, and every
// refusal in one line with nothing written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "programs/manual/manual_layout.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/tools/tool_fixture.hpp"
#include "tools/txmanual/manual_image.hpp"

namespace txtest {
namespace {

using kinds::ProgramKind;

// Runs txmanual on a small made-up TXDOCS program and this two-page source. The success test
// builds the expected file itself, passing the source through the parser, the page encoder and
// ManualData(), and compares it byte for byte with what the command wrote. The refusal tests add
// unsuitable programs and sources to the same folder, then check the exact message, the list of
// files and an output that was there before.
constexpr const char* kManual = "%title A manual\n%document A.DOC\nThe first page.\n%page\nThe second.\n";

class Txmanual : public ToolTest {
 protected:
  void SetUp() override {
    writeBytes("txdocs.exe", ViewerBytes<ProgramKind::kTxDocs>());
    ::chmod(path("txdocs.exe").c_str(), 0751);
    writeText("manual.txt", kManual);
  }
};

TEST_F(Txmanual, WritesTheProgramWithTheManualBehindItExecutableLikeIt) {
  ToolRun run = txmanual({path("txdocs.exe"), path("manual.txt"), path("docs.exe")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<uint8_t> program = bytes("txdocs.exe");
  txmanual::ManualSource manual;
  ASSERT_EQ(txmanual::ParseManualSource(kManual, manual), "");
  std::vector<txmanual::StoredPage> pages;
  ASSERT_EQ(txmanual::EncodePages(manual, pages), "");
  std::vector<uint8_t> expected = program;
  // ManualData() is given the program's length because the data goes directly behind the program;
  // another length here would describe a different file. The title is centred first, as the bound
  // program stores it.
  std::vector<uint8_t> data =
      txmanual::ManualData(program.size(), txmanual::CentredTitle(manual.title), manual.document, pages);
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(bytes("docs.exe"), expected);
  struct stat info {};
  ASSERT_EQ(::stat(path("docs.exe").c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions, which must be the 0751 set on
  // txdocs.exe.
  EXPECT_EQ(info.st_mode & 07777, 0751u);
  EXPECT_EQ(files(), (std::vector<std::string>{"docs.exe", "manual.txt", "txdocs.exe"}));
}

struct Refusal {
  const char* what;
  std::vector<std::string> files;  // within the folder
  const char* message;             // the whole line after "txmanual: " and the folder
};

class TxmanualRefuses : public Txmanual, public ::testing::WithParamInterface<Refusal> {
 protected:
  // Adds programs that fail for different reasons: another kind, no identity block at all, two
  // blocks at 100 and 400, and a block whose kind is unknown.
  void SetUp() override {
    Txmanual::SetUp();
    writeBytes("txexem.exe", ViewerBytes<ProgramKind::kTxExeM>());
    writeBytes("txsave.exe", ViewerBytes<ProgramKind::kTxSave>());
    writeBytes("plain.exe", std::vector<uint8_t>(500, 0x90));
    std::vector<uint8_t> twice = ViewerBytes<ProgramKind::kTxDocs>();
    std::vector<uint8_t> again = ViewerBytes<ProgramKind::kTxDocs>();
    twice.insert(twice.end(), again.begin(), again.end());
    writeBytes("twice.exe", twice);
    std::vector<uint8_t> strange = ViewerBytes<ProgramKind::kTxDocs>();
    // Eight characters, the last a blank, overwrite the kind and leave the rest of the block
    // alone. The identity is therefore still found, and the message can quote the kind with its
    // blank.
    std::string kind = "TXOTHER ";
    std::copy(kind.begin(), kind.end(), strange.begin() + 100 + helpfile::kKindOffset);
    writeBytes("strange.exe", strange);
    writeText("bad.txt", "no title line\n");
    std::filesystem::create_directory(path("folder"));
    writeText("existing.exe", "keep me");
  }
};

TEST_P(TxmanualRefuses, InOneLineWithNothingWritten) {
  const Refusal& r = GetParam();
  std::vector<std::string> args;
  for (const std::string& name : r.files) args.push_back(path(name));
  std::vector<std::string> before = files();
  ToolRun run = txmanual(args);
  EXPECT_EQ(run.status, 1) << r.what;
  // The whole of standard error is compared, so a second line or a changed word fails. The table
  // leaves out the folder because its path is known only at run time.
  EXPECT_EQ(run.err, "txmanual: " + folder_.path().string() + "/" + r.message + "\n") << r.what;
  EXPECT_EQ(files(), before) << r.what;
  std::vector<uint8_t> existing = bytes("existing.exe");
  EXPECT_EQ(std::string(existing.begin(), existing.end()), "keep me") << r.what;
}

// Rows that name existing.exe as the output show that a refusal leaves an earlier file alone. The
// two rows whose output is an input must be refused before writing, or the run would destroy its
// own source or program.
const Refusal kRefusals[] = {
    {"program without identity", {"plain.exe", "manual.txt", "existing.exe"},
     "plain.exe: not the manual viewer TXDOCS (it carries no program identity)"},
    {"a help file viewer", {"txexem.exe", "manual.txt", "existing.exe"},
     "txexem.exe: not the manual viewer TXDOCS (it is TXEXEM)"},
    {"the capture program", {"txsave.exe", "manual.txt", "existing.exe"},
     "txsave.exe: not the manual viewer TXDOCS (it is TXSAVE)"},
    {"identity twice", {"twice.exe", "manual.txt", "existing.exe"},
     "twice.exe: not the manual viewer TXDOCS (it carries the program identity more than once)"},
    {"unknown kind", {"strange.exe", "manual.txt", "existing.exe"},
     "strange.exe: not the manual viewer TXDOCS (its kind is \"TXOTHER \")"},
    {"program is a folder", {"folder", "manual.txt", "existing.exe"}, "folder: not a regular file"},
    {"source is a folder", {"txdocs.exe", "folder", "existing.exe"}, "folder: not a regular file"},
    {"missing source", {"txdocs.exe", "none.txt", "existing.exe"}, "none.txt: cannot open: No such file or directory"},
    {"output is the source", {"txdocs.exe", "manual.txt", "manual.txt"},
     "manual.txt: the output would replace an input; nothing written"},
    {"output is the program", {"txdocs.exe", "manual.txt", "txdocs.exe"},
     "txdocs.exe: the output would replace an input; nothing written"},
    {"source without a title", {"txdocs.exe", "bad.txt", "existing.exe"}, "bad.txt: no %title line"},
};

INSTANTIATE_TEST_SUITE_P(EveryCase, TxmanualRefuses, ::testing::ValuesIn(kRefusals));

TEST_F(Txmanual, DocumentsItsCommandLine) {
  ToolRun help = txmanual({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find("usage: txmanual PROGRAM SOURCE OUTPUT\n"), 0u);
  // One file name is too few: the same usage text then goes to standard error, and status 2 sets
  // this apart from the refusals, which give 1.
  ToolRun wrong = txmanual({path("txdocs.exe")});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, help.out);
}

}  // namespace
}  // namespace txtest
