#pragma once
// The window that asks for the name of the screen file: three lines of 67
// characters over rows 1 to 3, with the name field inside the middle line,
// and the rules that turn the field into a file name.
#include <array>
#include <string>

namespace capture {

constexpr int kWindowRows = 3;
constexpr int kWindowAttribute = 7;
constexpr size_t kNameFieldLength = 34;
constexpr int kNameRow = 2;
constexpr int kNameColumn = 32;
constexpr int kNameAttribute = 112;  // black on light grey

// The three lines, in code page 437.
std::array<std::string, kWindowRows> NameWindowLines();

// kNameFieldLength blanks.
std::string BlankNameField();
bool IsBlank(const std::string& field);

// A name without any dot gets the extension ".BLD" behind its text, cut back
// to the field's length; a blank field or a name with a dot stays as it is.
void AddScreenExtension(std::string& field);

// The file name: the field without its trailing blanks.
std::string FileNameOf(const std::string& field);

}  // namespace capture
