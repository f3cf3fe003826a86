// The ResidentId: the padded title with the upper-cased help path written
// over it from its 18th character, the title's width kept.
#include <gtest/gtest.h>

#include "programs/tsr/resident_build.hpp"

namespace tsr_test {
namespace {

struct IdCase {
  const tsr::ResidentBuild* build;
  std::string path;
  std::string expected;
};

class ResidentIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(ResidentIdTest, PathOverTheTitleFromThe18thCharacter) {
  const IdCase& c = GetParam();
  std::string id = tsr::ResidentIdFor(*c.build, c.path);
  EXPECT_EQ(id, c.expected);
  EXPECT_EQ(id.size(), c.build->titleWidth);
}

const std::string k40 = "C:\\TOOLS\\HELP\\PROJECTS\\VIEWERS\\DEMO.EXE";  // 40 characters

INSTANTIATE_TEST_SUITE_P(
    BothBuilds, ResidentIdTest,
    ::testing::Values(
        IdCase{&tsr::kTxTsrM, "c:\\demohlp.exe",
               "Tarvix! TSR (M)ViC:\\DEMOHLP.EXE" + std::string(18, ' ')},
        // A short path leaves the rest of the padded title in place.
        IdCase{&tsr::kTxTsrM, "C:", "Tarvix! TSR (M)ViC:er" + std::string(28, ' ')},
        IdCase{&tsr::kTxTsr, "C:", "Tarvix! TSR VieweC:" + std::string(27, ' ')},
        // Only the first 32 (TXTSRM) or 29 (TXTSR) characters of a path count.
        IdCase{&tsr::kTxTsrM, k40, "Tarvix! TSR (M)Vi" + k40.substr(0, 32)},
        IdCase{&tsr::kTxTsr, k40, "Tarvix! TSR Viewe" + k40.substr(0, 29)}));

}  // namespace
}  // namespace tsr_test
