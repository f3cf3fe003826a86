/*
 * Builds the text of the name window and turns its blank-padded, fixed-width field into a file
 * name.
 */
#include "programs/capture/name_window.hpp"

namespace capture {

namespace {

constexpr size_t kInnerWidth = 65;
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4', kVertical = '\xB3';
constexpr const char* kPrompt = " Enter a name for the screen:";
constexpr const char* kScreenExtension = ".BLD";

std::string Edge(char left, char right) { return left + std::string(kInnerWidth, kHorizontal) + right; }

// The prompt's 29 characters end in column 30, so the field from column 32 to 65 stays clear of it
// and of the border in column 67.
std::string PromptLine() {
  std::string inner = kPrompt;
  inner.resize(kInnerWidth, ' ');
  return kVertical + inner + kVertical;
}

}  // namespace

std::array<std::string, kWindowRows> NameWindowLines() {
  return {Edge(kTopLeft, kTopRight), PromptLine(), Edge(kBottomLeft, kBottomRight)};
}

std::string BlankNameField() { return std::string(kNameFieldLength, ' '); }

bool IsBlank(const std::string& field) { return field.find_first_not_of(' ') == std::string::npos; }

void AddScreenExtension(std::string& field) {
  // A dot in a folder part counts too: "..\PIC" gets no extension.
  if (IsBlank(field) || field.find('.') != std::string::npos) return;
  // "SHOT" becomes "SHOT.BLD" and 26 blanks; a name of 32 characters has room for ".B" only.
  field = (FileNameOf(field) + kScreenExtension).substr(0, kNameFieldLength);
  field.resize(kNameFieldLength, ' ');
}

std::string FileNameOf(const std::string& field) {
  size_t end = field.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

}  // namespace capture
