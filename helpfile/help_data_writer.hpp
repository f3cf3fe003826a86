#pragma once
// Writes help data as the editor lays it out: header, screen records, screen
// names, name index, screen table, link texts and link table, one after
// another, and binds help data behind a viewer program.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/records.hpp"

namespace helpfile {

struct ScreenSource {
  ScreenHead head;                      // its slotCount and lines are set from below
  std::vector<LinkSlot> slots;
  std::vector<std::string> storedLines; // each already in its stored form
  std::string name;                     // upper case, no leading or trailing blanks
};

struct LinkSource {
  uint16_t target = 0;
  std::string text;
};

struct HelpSource {
  std::vector<ScreenSource> screens;
  std::vector<LinkSource> links;
};

// The 43 characters at the start of every help file.
std::array<uint8_t, kBannerSize> Banner();

// The help data, every position counted from `start`: 0 for a stand-alone
// file, the program's length for data bound behind a program.
std::vector<uint8_t> WriteHelpData(const HelpSource& help, uint32_t start);

// The program, its help data and a trailer. An empty hot key name stands for
// a stand-alone viewer's, which repeats the banner.
std::vector<uint8_t> BindHelpData(std::span<const uint8_t> program, const HelpSource& help, uint16_t hotKey,
                                  std::string_view hotKeyName);

}  // namespace helpfile
