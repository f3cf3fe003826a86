#pragma once
// The prompt's environment: a block of its own with room for SET, in place
// of the one DOS gave it, so that the programs it runs inherit what was set
// (EXEC copies the parent's block). NAME=value strings, an empty one ending
// them, then what DOS put behind them (the count word and the program's
// path), kept as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/core/memory.hpp"
#include "programs/prompt/dos_services.hpp"

namespace prompt {

class PromptEnvironment {
 public:
  static constexpr uint16_t kParagraphs = 64;  // 1 KB

  // Takes a block of kParagraphs for the program at psp, its strings copied
  // from the block it has; keeps that block when there is no room for one.
  PromptEnvironment(pc::Memory& memory, DosServices& dos, uint16_t psp);

  std::vector<std::string> strings() const;         // "PATH=C:\", as they stand
  std::optional<std::string> value(std::string_view name) const;  // the name in any case
  // Sets the variable (its name in upper case); an empty value removes it.
  // False when the block has no room for it.
  bool set(std::string_view name, std::string_view value);

 private:
  void write(const std::vector<std::string>& strings);

  pc::Memory& memory_;
  uint16_t segment_ = 0;
  size_t size_ = 0;          // bytes of the block
  std::string behind_;       // what follows the strings
};

}  // namespace prompt
