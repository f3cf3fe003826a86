#pragma once
// A line of buffered input typed whole at the keyboard: its text, and how
// many such lines there have been so far (pc/core/typed_keys.hpp).
#include <cstdint>
#include <string>

namespace pc {

struct TypedLine {
  uint64_t count = 0;
  std::string text;
};

}  // namespace pc
