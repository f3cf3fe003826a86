#pragma once
// The size of the terminal in character cells.
namespace host {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

}  // namespace host
