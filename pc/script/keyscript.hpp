#pragma once
// Key scripts: the text that drives a headless run, turned into the hardware
// events the machine receives, one script step at a time.
//
// Tokens are separated by blanks (spaces, tabs, line ends):
//   a Z 7 /            one printable character: that key, with left Shift
//                      where the US keyboard needs it
//   "text"             each character typed in turn, blanks included; inside
//                      the quotes \" stands for a double quote and \\ for a
//                      backslash (no other escapes). A token that begins with
//                      a double quote is always text: the double quote key
//                      alone is written "\"". Text holds printable characters
//                      only and is followed by a blank or the end.
//   Esc Enter Tab Space Bksp Up Down Left Right PgUp PgDn Home End Ins Del
//   F1..F12 PrtSc      that key (PrtSc is the keypad-* key, scan code 37h; the
//                      names and keys are the rows of pc/keyboard/keys.hpp)
//   C- S- RS- A-       Ctrl, left Shift, right Shift, Alt held around a key;
//                      combinable in any order, each at most once (C-S-F1)
//   click:R,C rclick:R,C   left or right button pressed at text row R,
//                      column C, then released (two steps)
//   down:R,C move:R,C up:R,C   left button pressed, pointer moved, left
//                      button released at row R, column C
//   tick:N             N steps that bring only a timer tick (N 1 to 65535)
// Names are written exactly as above (case matters). Rows run from 1 to 50,
// columns from 1 to 80; the pointer goes to pixel ((C-1)*8, (R-1)*8).
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/core/events.hpp"

namespace pc {

// What the machine receives from one script item: its events come with one
// step, then idleTicks steps bring only a tick (tick:N has no events and N
// idle ticks).
struct ScriptStep {
  std::vector<HardwareEvent> events;
  int idleTicks = 0;
};

using KeyScript = std::vector<ScriptStep>;

// The steps of a script in order, one at a time.
class ScriptSteps {
 public:
  virtual ~ScriptSteps() = default;
  // The next step; false at the end of the script.
  virtual bool next(ScriptStep& step) = 0;
};

// Reads a script from a stream as its steps are asked for, a token at a
// time. It keeps only the token it is reading (of a long one its first
// characters, enough for every message), so memory does not grow with the
// script, and "text" yields a step per character as it is read.
class KeyScriptReader : public ScriptSteps {
 public:
  explicit KeyScriptReader(std::istream& text);
  ~KeyScriptReader() override;

  // False at the end of the script or at a bad token; error() tells which.
  // The steps of text before a fault in it have been given by then.
  bool next(ScriptStep& step) override;
  // The message for the bad token reading stopped at; empty otherwise.
  const std::string& error() const;

 private:
  class Parser;
  std::unique_ptr<Parser> parser_;
};

// Reads a whole script once, keeping none of it: an empty string when every
// token is sound, else the message for the first bad one (as parseKeyScript
// gives it). A run checks its script so before it starts.
std::string checkKeyScript(std::istream& text);

// Parses a whole script into steps. Returns an empty string on success;
// otherwise a message naming the bad token and where it stands, and leaves
// the steps empty.
std::string parseKeyScript(std::string_view text, KeyScript& steps);

// The tokens a script may hold, in one line, for a message about a token it
// may not: "keys are one character, "text", Esc Enter ...".
std::string keyScriptVocabulary();

}  // namespace pc
