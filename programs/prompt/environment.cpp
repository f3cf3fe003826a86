/*
 * Reads the program's environment block into strings, moves it to a larger block, then looks up
 * and changes variables there. Emulated memory holds the only lasting copy of the strings: each
 * lookup or change parses the block afresh, and set rewrites it from its start. Only the bytes
 * behind the strings are kept in the object, since they shift whenever the strings change length.
 */
#include "programs/prompt/environment.hpp"

#include "pc/dos/environment.hpp"
#include "programs/prompt/command_line.hpp"

namespace prompt {

namespace {

constexpr uint16_t kEnvironmentInPsp = 0x2C;
constexpr size_t kCountAndPathMost = 2 + 128;

// Without an '=' the whole text counts as the name, as find gives npos.
std::string NameOf(std::string_view text) { return DosUpper(text.substr(0, text.find('='))); }

}  // namespace

PromptEnvironment::PromptEnvironment(pc::Memory& memory, DosServices& dos, uint16_t psp) : memory_(memory) {
  uint16_t given = memory.read16(psp, kEnvironmentInPsp);
  std::string strings(1, '\0');
  if (given) strings = pc::environmentStrings(memory, given).value_or(strings);
  std::vector<std::string> found;
  // For "A=1\0B=2\0\0", at goes 0, 4, 8 and stops on the empty string.
  for (size_t at = 0; at < strings.size() && strings[at] != '\0'; at = strings.find('\0', at) + 1) {
    found.push_back(strings.substr(at, strings.find('\0', at) - at));
  }
  // The count word and the path, when DOS put them there.
  size_t end = strings.size();
  if (given && memory.read16(given, static_cast<uint16_t>(end)) == 1) {
    // The explicit length keeps the zero byte, which would otherwise end the literal.
    behind_ = std::string("\x01\x00", 2);
    for (size_t i = end + 2; i < end + kCountAndPathMost; ++i) {
      char c = static_cast<char>(memory.read8(given, static_cast<uint16_t>(i)));
      behind_ += c;
      if (c == '\0') break;
    }
  }
  segment_ = given;
  // Exactly full: if the allocation below fails, changes must fit in the bytes already used.
  size_ = strings.size() + behind_.size();
  uint16_t own = 0;
  if (dos.allocate(kParagraphs, own) == 0) {
    segment_ = own;
    size_ = size_t{kParagraphs} * 16;
    memory.write16(psp, kEnvironmentInPsp, own);
    // Released only once the PSP points at the new block; found and behind_ are copies by now.
    if (given) dos.release(given);
  }
  write(found);
}

std::vector<std::string> PromptEnvironment::strings() const {
  std::vector<std::string> found;
  if (!segment_) return found;
  std::string text = pc::environmentStrings(memory_, segment_).value_or("");
  for (size_t at = 0; at < text.size() && text[at] != '\0'; at = text.find('\0', at) + 1) {
    found.push_back(text.substr(at, text.find('\0', at) - at));
  }
  return found;
}

std::optional<std::string> PromptEnvironment::value(std::string_view name) const {
  std::string wanted = DosUpper(name);
  for (const std::string& s : strings()) {
    if (NameOf(s) == wanted && s.find('=') != std::string::npos) return s.substr(s.find('=') + 1);
  }
  return std::nullopt;
}

bool PromptEnvironment::set(std::string_view name, std::string_view value) {
  std::string upper = DosUpper(name);
  std::vector<std::string> kept;
  for (const std::string& s : strings()) {
    if (NameOf(s) != upper) kept.push_back(s);
  }
  if (!value.empty()) kept.push_back(upper + "=" + std::string(value));
  // The 1 is the closing NUL: "A=1" alone, with nothing behind, needs 5 bytes. Checked before
  // writing, so a refusal leaves the block unchanged.
  size_t needed = behind_.size() + 1;
  for (const std::string& s : kept) needed += s.size() + 1;
  if (needed > size_) return false;
  write(kept);
  return true;
}

void PromptEnvironment::write(const std::vector<std::string>& strings) {
  if (!segment_) return;
  std::string block;
  for (const std::string& s : strings) block += s + '\0';
  block += '\0';
  block += behind_;
  for (size_t i = 0; i < block.size() && i < size_; ++i) {
    memory_.write8(segment_, static_cast<uint16_t>(i), static_cast<uint8_t>(block[i]));
  }
}

}  // namespace prompt
