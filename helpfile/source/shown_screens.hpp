#pragma once
// Screens as a viewer shows them: window, box, colours, auto linking, the
// composed text lines with the link texts laid over them, and the links in
// slot order with where they lead. Two help files hold the same screens when
// these are equal, whatever the bytes of their stored lines and tables.
#include <cstdint>
#include <string>
#include <vector>

#include "helpfile/help_data_writer.hpp"

namespace helpsource {

struct ShownLink {
  int line = 0;
  int column = 0;
  bool empty = false;  // an empty slot: it places nothing
  uint16_t target = 0;
  std::string text;
  bool operator==(const ShownLink&) const = default;
};

struct ShownScreen {
  std::string name;
  int left = 0, top = 0, width = 0, lines = 0;
  int boxType = 0;
  int boxColor = 0, textColor = 0, linkColor = 0;
  bool autoLink = false;
  std::vector<std::string> text;  // `lines` strings of `width` characters
  std::vector<ShownLink> links;
  bool operator==(const ShownScreen&) const = default;
};

std::vector<ShownScreen> ShownScreens(const helpfile::HelpSource& help);

// What differs between two sets of screens, one sentence each; empty when
// they are the same.
std::vector<std::string> ScreenDifferences(const std::vector<ShownScreen>& a, const std::vector<ShownScreen>& b);

}  // namespace helpsource
