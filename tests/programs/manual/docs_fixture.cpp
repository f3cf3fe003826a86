/*
 * Runs TXDOCS from a key script on a booted PC and reads back what it left. Page text is turned
 * into the stored encoding, bound behind a filler program and written to the host folder that the
 * machine sees as drive T:. A run hands its script to the machine only for as long as it lasts.
 * The screen readers ask the machine anew on each call, so they show the display as the last run
 * left it.
 */
#include "tests/programs/manual/docs_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "programs/manual/txdocs.hpp"
#include "helpfile/text_expansion.hpp"
#include "pc/dos/program.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"

namespace txdocstest {

namespace {

// Wraps a plain function as a DOS program, so that test code runs with a process of its own. It
// reports exit code 0 whatever the body does.
class BodyProgram : public pc::Program {
 public:
  explicit BodyProgram(std::function<void(pc::Machine&, const pc::ProcessInfo&)> body) : body_(std::move(body)) {}
  std::string name() const override { return "DOCSTEST"; }
  uint16_t dataParagraphs() const override { return 0x200; }
  int main(pc::Machine& machine, const pc::ProcessInfo& process) override {
    body_(machine, process);
    return 0;
  }

 private:
  std::function<void(pc::Machine&, const pc::ProcessInfo&)> body_;
};

}  // namespace

txmanual::StoredPage StoredLines(const std::vector<std::string>& lines) {
  txmanual::StoredPage page;
  for (const std::string& line : lines) {
    std::optional<std::string> stored = helpfile::EncodeText(line);
    // A line that cannot be encoded fails the test but leaves an empty line in its place, so the
    // lines after it keep their numbers.
    if (!stored) ADD_FAILURE() << "no stored form for " << line;
    page.push_back(stored.value_or(""));
  }
  return page;
}

std::vector<txmanual::StoredPage> NumberedPages(int pages, int lines) {
  std::vector<txmanual::StoredPage> all;
  for (int p = 1; p <= pages; ++p) {
    std::vector<std::string> text;
    for (int l = 1; l <= lines; ++l) text.push_back("P" + std::to_string(p) + " L" + std::to_string(l));
    all.push_back(StoredLines(text));
  }
  return all;
}

std::vector<uint8_t> BoundManual(const std::vector<txmanual::StoredPage>& pages, const std::string& title) {
  std::vector<uint8_t> file(kProgramSize, 0x90);
  // The size is taken before the manual is appended: with 1000 filler bytes the first record gets
  // position 1001.
  std::vector<uint8_t> data = txmanual::ManualData(file.size(), txmanual::CentredTitle(title), "TEST.DOC", pages);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

bool TestPrinter::write(std::span<const uint8_t> bytes) {
  // Checked before the count, so refusals while not ready use up none of the failures. With
  // failures at 2, two writes are refused and the third is kept.
  if (notReady) return false;
  if (failures > 0) {
    --failures;
    return false;
  }
  output.append(bytes.begin(), bytes.end());
  return true;
}

DocsMachine::DocsMachine() : machine_(pc::boot()) {
  folder_.mountOn(*machine_, 'T');
  // Makes T: current, so names without a drive lead to the host folder.
  dos().setDefaultDrive('T');
}

bool DocsMachine::run(const std::string& keys) {
  pc::KeyScript script;
  std::string problem = pc::parseKeyScript(keys, script);
  EXPECT_EQ(problem, "");
  pc::ScriptSource source(std::move(script));
  machine_->setInputSource(&source);
  bool ended = true;
  try {
    // The exit code is stored only if the program returns. After a used-up script it keeps its
    // earlier value, -1 at first.
    exitCode_ = dos().run(std::make_shared<manual::TxDocs>(), "T:\\TXDOCS", "");
  } catch (const pc::ScriptExhausted&) {
    ended = false;
  }
  // The source is local to this call, so the machine must let go of it before the return.
  machine_->setInputSource(nullptr);
  return ended;
}

void DocsMachine::runBody(const std::function<void(pc::Machine&, const pc::ProcessInfo&)>& body) {
  dos().run(std::make_shared<BodyProgram>(body), "T:\\DOCSTEST.EXE", "");
}

std::string DocsMachine::row(int r) const {
  pc::TextScreen screen = pc::displayedScreen(*machine_);
  std::string text;
  // The low byte of a cell is the character, the high byte the attribute: 1E41h is A in 1Eh.
  for (int c = 0; c < screen.columns; ++c) text += static_cast<char>(screen.cell(r - 1, c) & 0xFF);
  return text;
}

int DocsMachine::attribute(int r, int c) const { return pc::displayedScreen(*machine_).cell(r - 1, c - 1) >> 8; }
int DocsMachine::cursorRow() const { return pc::displayedScreen(*machine_).cursorRow + 1; }
int DocsMachine::cursorColumn() const { return pc::displayedScreen(*machine_).cursorColumn + 1; }

// Gives the bytes unchanged, CR LF included. A file that does not exist reads as an empty string.
std::string DocsMachine::file(const std::string& name) const {
  std::ifstream in(folder_.path() / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace txdocstest
