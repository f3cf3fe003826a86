#pragma once
// Binding a help file into a copy of a viewer program: the program's bytes
// with the bound copy's name in its name field, the help data with every
// position moved by the program's length, and the trailer.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace txbind {

struct BindRequest {
  std::span<const uint8_t> viewer;
  std::span<const uint8_t> help;
  std::string nameField;    // 12 characters
  uint16_t hotKey = 0;      // resident viewers only
  std::string hotKeyName;   // resident viewers only; at most 43 characters
  bool hotKeyGiven = false; // whether the command line gave hot key or name
};

// The bound copy in `out`; returns "" on success, else why the inputs cannot
// be bound (then `out` is left alone).
std::string BindHelpFile(const BindRequest& request, std::vector<uint8_t>& out);

// A line on what VIEWER turned out to be, where binding into it works but
// the user should know: a bound copy whose help data a strip removed (its
// name field is a bound copy's, no trailer ends it) is bound anew as the
// viewer it was made from. Empty for a viewer as delivered.
std::string ViewerNote(std::span<const uint8_t> viewer);

// The help data with every position it holds (header, screen table, link
// table) moved on by `by`; its tables must lie within it.
std::vector<uint8_t> MoveHelpData(std::span<const uint8_t> help, uint32_t by);

}  // namespace txbind
