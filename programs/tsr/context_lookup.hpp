#pragma once
// The context lookup of the resident viewer's pop-up: the word under the
// cursor of the interrupted program's screen, and the screen of that name,
// found by bisection over the help file's name index.
#include <cstdint>
#include <string>
#include <string_view>

#include "helpfile/dos_files.hpp"
#include "helpfile/records.hpp"
#include "screen/kit.hpp"

namespace tsr {

// The characters that end a word; the first is a blank.
constexpr std::string_view kDelimiters = " (),/\\=+-'<>%&#$!^";
// The sentence punctuation and brackets that the last try takes off a word's ends.
constexpr std::string_view kPunctuation = ".:;?!\"`[]{}";
constexpr int kLineColumns = 80;

// The word around column (1-based) of an 80-character screen line, upper-cased,
// without leading and trailing blanks and NULs; empty when there is none. A
// cursor on the delimiter right behind a word still finds the word; the
// characters in columns 1 and 80 never belong to a word.
std::string WordAt(std::string_view line, int column);

// The same word, but a character in column 1 or 80 belongs to it where the
// word reaches that column.
std::string WordReachingTheEdges(std::string_view line, int column);

// word without the punctuation of kPunctuation at either end.
std::string WithoutPunctuation(std::string_view word);

// The screen for the word around column: the first of WordAt,
// WordReachingTheEdges and that word WithoutPunctuation that names a screen,
// or 1.
int16_t ScreenForWordAt(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                        std::string_view line, int column);

// The screen whose name is word (1-based), or 1 when no name matches.
int16_t ScreenNamed(helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header,
                    std::string_view word);

// The screen for the word under the cursor of the active page (ScreenForWordAt).
int16_t ContextScreen(screen::Kit& kit, helpfile::DosFiles& files, int16_t handle, const helpfile::FileHeader& header);

}  // namespace tsr
