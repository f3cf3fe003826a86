#pragma once
// Help files for tests, built in memory from a plain description: screens
// with their text as it shows, placed links and names; a link table whose
// entries screens place by number.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace txtest {

struct PlacedLink {
  int line = 1;    // text line, from 1
  int column = 1;  // character of the line, from 1
  int link = 1;    // entry of the book's link table, from 1; 0: an empty slot
};

struct Screen {
  std::string name{};  // stored as given (help files hold upper-case names)
  int left = 1;
  int top = 1;
  int width = 40;
  int boxType = 1;  // negative: with a shadow
  int boxColor = 0x1F;
  int textColor = 0x1F;
  int linkColor = 0x70;
  bool autoLink = false;
  std::vector<std::string> text{};  // the lines as shown; encoded for storing
  std::vector<PlacedLink> links{};  // in reading order
};

struct Link {
  int target = 1;
  std::string text{};
};

struct HelpBook {
  std::vector<Screen> screens{};
  std::vector<Link> links{};
};

// A stand-alone help file. A line without a stored form fails the test that
// builds it (and is stored empty).
std::vector<uint8_t> HelpFileBytes(const HelpBook& book);

// The program image with the book bound behind it and a trailer; an empty
// hot key name gives a stand-alone viewer's trailer.
std::vector<uint8_t> BoundProgramBytes(std::span<const uint8_t> program, const HelpBook& book, uint16_t hotKey = 0,
                                       const std::string& hotKeyName = "");

}  // namespace txtest
