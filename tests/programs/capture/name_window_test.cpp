// The name window's lines, the ".BLD" rule and the ScreenImage header.
#include <gtest/gtest.h>

#include "programs/capture/name_window.hpp"
#include "programs/capture/screen_image.hpp"

namespace capture_test {
namespace {

using namespace capture;

TEST(NameWindow, ThreeLinesOf67CharactersInCodePage437) {
  auto lines = NameWindowLines();
  EXPECT_EQ(lines[0], "\xDA" + std::string(65, '\xC4') + "\xBF");
  // The prompt with its leading blank has 29 characters; with 36 blanks and two borders that makes
  // 67.
  EXPECT_EQ(lines[1], "\xB3 Enter a name for the screen:" + std::string(36, ' ') + "\xB3");
  EXPECT_EQ(lines[2], "\xC0" + std::string(65, '\xC4') + "\xD9");
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 67u);
}

TEST(NameWindow, TheFieldLiesInsideTheMiddleLine) {
  std::string middle = NameWindowLines()[1];
  // kNameColumn counts from 1 and substr from 0, hence the subtraction.
  EXPECT_EQ(middle.substr(kNameColumn - 1, kNameFieldLength), std::string(kNameFieldLength, ' '));
  EXPECT_EQ(middle.substr(kNameColumn + kNameFieldLength - 1), " \xB3");  // one blank before the border
}

struct NameCase {
  std::string typed;
  std::string fileName;
};

class ScreenExtension : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScreenExtension, TurnsTheFieldIntoTheFileName) {
  std::string field = GetParam().typed;
  // The field has a fixed width, so the typed text is padded with blanks first. AddScreenExtension
  // must work within that width, and FileNameOf drops the trailing blanks again.
  field.resize(kNameFieldLength, ' ');
  AddScreenExtension(field);
  EXPECT_EQ(field.size(), kNameFieldLength);
  EXPECT_EQ(FileNameOf(field), GetParam().fileName);
}

// A dot anywhere stops the extension, even one in a directory name as in C:\SUB.D\MAIN. Leading
// and inner blanks are kept, and a blank field stays blank. The extension is cut at the field's 34
// characters: 30 letters leave room for all of .BLD, 31 for .BL, 33 for the dot alone and 34 for
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, ScreenExtension,
    ::testing::Values(NameCase{"MAIN", "MAIN.BLD"}, NameCase{"main", "main.BLD"}, NameCase{"MAIN.SCR", "MAIN.SCR"},
                      NameCase{"MAIN.", "MAIN."}, NameCase{"C:\\SUB.D\\MAIN", "C:\\SUB.D\\MAIN"},
                      NameCase{"C:\\SUB\\MAIN", "C:\\SUB\\MAIN.BLD"}, NameCase{"MY FILE", "MY FILE.BLD"},
                      NameCase{"  MAIN", "  MAIN.BLD"}, NameCase{"", ""},
                      NameCase{std::string(30, 'N'), std::string(30, 'N') + ".BLD"},
                      NameCase{std::string(31, 'N'), std::string(31, 'N') + ".BL"},
                      NameCase{std::string(33, 'N'), std::string(33, 'N') + "."},
                      NameCase{std::string(34, 'N'), std::string(34, 'N')}));

TEST(ScreenImageHeader, MarkerSegmentOffsetAndLength) {
  // The words are stored low byte first, so the length 0FA0h, 4000 bytes for 2000 cells, appears
  // as A0 0F. With the 7 header bytes the file has 4007.
  EXPECT_EQ(ImageHeader(0xB800), (std::array<uint8_t, 7>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F}));
  EXPECT_EQ(ImageHeader(0xB000), (std::array<uint8_t, 7>{0xFD, 0x00, 0xB0, 0x00, 0x00, 0xA0, 0x0F}));
  EXPECT_EQ(kImageFileSize, 4007u);
}

}  // namespace
}  // namespace capture_test
