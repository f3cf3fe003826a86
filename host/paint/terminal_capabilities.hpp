#pragma once
// What the painter may send a terminal, all of it from the terminal's
// terminfo entry: cursor motion, colours and renditions, erasing, repeating a
// character, scrolling. A sequence the entry lacks is empty and not used.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/paint/renditions.hpp"

namespace host {

struct TerminalCapabilities {
  // Cursor motion; the parameterised ones take the count or the 0-based
  // position, as terminfo's %i expects.
  std::string cursorAddress;  // cup: row, column
  std::string columnAddress;  // hpa
  std::string rowAddress;     // vpa
  std::string right, left, up, down;     // cuf cub cuu cud: by n
  std::string rightOne, leftOne, upOne;  // cuf1 cub1 cuu1
  std::string carriageReturn;            // cr
  // Erasing, repeating and scrolling.
  std::string clearScreen;   // clear
  std::string clearToEnd;    // el: to the end of the line
  std::string repeat;        // rep: a character, then a count
  std::string scrollRegion;  // csr: top, bottom
  std::string scrollUpOne, scrollUpMany;      // ind indn: at the region's bottom
  std::string scrollDownOne, scrollDownMany;  // ri rin: at the region's top
  std::string insertLine, insertLines;        // il1 il
  std::string insertCharacters;               // ich: blanks inserted at the cursor, by n
  std::string deleteLine, deleteLines;        // dl1 dl
  // Colours and renditions.
  std::string foreground, background;  // setaf setab
  std::string resetRendition;          // sgr0
  // Each rendition's sequences, in the order of renditionKinds(): the one
  // that turns it on and the one that turns it off alone (or none).
  struct RenditionSequences {
    std::string on, off;
  };
  std::array<RenditionSequences, kRenditionCount> renditions;
  std::string cursorInvisible, cursorNormal;  // civis cnorm

  bool autoMargins = false;        // am: writing the last column wraps
  bool wrapPending = false;        // xenl: ... only at the next character
  bool backgroundErase = false;    // bce: erasing fills with the background colour
  bool moveWithRendition = false;  // msgr: the cursor may move with renditions on
  int colours = 0;
  int pairs = 0;
  // ncv: renditions the terminal cannot show together with colours
  // (their bits are in renditionKinds()).
  int noColourVideo = 0;
  // Whether rep repeats any character, not only ASCII. tmux repeats no
  // character beyond ASCII (and only up to the end of the line), so inside
  // tmux, whatever $TERM says, only ASCII is repeated; GNU screen repeats
  // nothing, so inside it rep is not used at all. Inside either, erasing is
  // not taken to fill with the background colour, as their own entries say
  // (no bce).
  bool repeatsAnyCharacter = true;

  // What rep adds to the character at the least (for a count of 2); a run
  // that plain writing makes no longer than that is not worth repeating.
  size_t repeatOverhead = 0;

  const RenditionSequences& sequencesOf(Rendition r) const { return renditions[renditionIndex(r)]; }
  bool hasColours() const { return colours > 0 && !foreground.empty() && !background.empty(); }
};

// The text of a terminfo string without its delays ("$<5>", "$<2*/>"):
// they are padding for terminals of long ago, which tputs would honour by
// waiting; the host sends none and never sends them as text.
std::string withoutPadding(std::string_view text);
// A string of the entry set up now, by its terminfo name, without its
// delays; empty where the entry has none.
std::string stringCapability(const char* name);

// Sets up the terminfo entry of a terminal type (null: $TERM) for the
// terminal on descriptor fd; false when there is no such entry.
bool setUpTerminfo(const char* type, int fd);
// Lets go of the entry set up.
void releaseTerminfo();

// The entry of the terminal set up (cur_term), with the environment
// ($TMUX, $STY) telling whether a multiplexer stands between.
TerminalCapabilities currentCapabilities();
// The entry of a terminal type, without setting it up for input or output;
// nothing when the type is unknown. The multiplexer is not looked for.
std::optional<TerminalCapabilities> capabilitiesOfType(const std::string& type);

// A parameterised sequence with its parameters filled in (terminfo's tiparm).
std::string expand(const std::string& format, int first = 0, int second = 0);
// The character (UTF-8) shown `count` (2 or more) times by rep, or empty
// when rep cannot show it so.
std::string repeated(const TerminalCapabilities& caps, std::string_view glyph, int count);

}  // namespace host
