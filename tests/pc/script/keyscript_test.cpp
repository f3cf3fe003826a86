// Key scripts: every token of the grammar and the events it stands for, and
// the errors that bad input gets.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pc/script/keyscript.hpp"

namespace {

using pc::HardwareEvent;

// A step as a line of text: scan codes in hex, @x,y for a pointer move, Bn for
// the buttons held, "tick N" for idle ticks.
std::string describe(const pc::ScriptStep& step) {
  std::string out;
  // Room for the longest text made below: "@", two ints of at most 11 characters each, the comma
  // and the final zero come to 25 bytes.
  char text[32];
  for (const HardwareEvent& e : step.events) {
    // The events of one step are joined by blanks, so a shifted key that is a single step reads as
    // one string such as "2A 1E 9E AA".
    if (!out.empty()) out += ' ';
    switch (e.kind) {
      case HardwareEvent::Kind::ScanCode: std::snprintf(text, sizeof text, "%02X", e.scanCode); break;
      case HardwareEvent::Kind::MousePosition: std::snprintf(text, sizeof text, "@%d,%d", e.x, e.y); break;
      case HardwareEvent::Kind::MouseButtons: std::snprintf(text, sizeof text, "B%d", e.buttons); break;
      case HardwareEvent::Kind::Tick: std::snprintf(text, sizeof text, "T"); break;
      case HardwareEvent::Kind::TypedBytes: std::snprintf(text, sizeof text, "bytes"); break;  // a terminal's only
    }
    out += text;
  }
  // Idle ticks are a count on the step and not an event in its list, so they are added after the
  // loop. A step with ticks and no events gives just "tick 5", without a leading blank.
  if (step.idleTicks) {
    if (!out.empty()) out += ' ';
    out += "tick " + std::to_string(step.idleTicks);
  }
  return out;
}

// Parses a whole script and gives one line of text for each step. A refused script is reported
// here with its message, but the test goes on, because EXPECT_EQ does not stop it; the caller's
// comparison then works on whatever steps are left.
std::vector<std::string> parsed(const std::string& script) {
  pc::KeyScript steps;
  std::string error = pc::parseKeyScript(script, steps);
  EXPECT_EQ(error, "") << script;
  std::vector<std::string> out;
  for (const pc::ScriptStep& s : steps) out.push_back(describe(s));
  return out;
}

// One script and its expected steps, one string for each. A key is a single step with its press
// and release together, while quoted text gives a step for each character and a click gives two,
// press and release.
struct TokenCase {
  const char* script;
  std::vector<std::string> steps;
};

// A release is the press code plus 80h: 1E gives 9E. Prefix keys go down in the order written and
// come up in reverse, so C-S-F1 is 1D 2A, the key, then AA 9D. Mouse tokens name row, then column,
// from 1, in cells of 8 by 8: click:25,80 gives x = 79 * 8 = 632 and y = 24 * 8 = 192. Buttons are
// bits, 1 for left and 2 for right, so an rclick while the left one is down shows B3 and then
// returns to B1.
TEST(KeyScript, TokensBecomeTheirEvents) {
  const TokenCase cases[] = {
      {"a", {"1E 9E"}},
      {"A", {"2A 1E 9E AA"}},
      {"7", {"08 88"}},
      {"/", {"35 B5"}},
      {"?", {"2A 35 B5 AA"}},
      {"\\", {"2B AB"}},
      {":", {"2A 27 A7 AA"}},
      {"-", {"0C 8C"}},
      {"~", {"2A 29 A9 AA"}},
      {"Esc", {"01 81"}},
      {"Enter", {"1C 9C"}},
      {"Tab", {"0F 8F"}},
      {"Space", {"39 B9"}},
      {"Bksp", {"0E 8E"}},
      {"Up", {"E0 48 E0 C8"}},
      {"Down", {"E0 50 E0 D0"}},
      {"Left", {"E0 4B E0 CB"}},
      {"Right", {"E0 4D E0 CD"}},
      {"PgUp", {"E0 49 E0 C9"}},
      {"PgDn", {"E0 51 E0 D1"}},
      {"Home", {"E0 47 E0 C7"}},
      {"End", {"E0 4F E0 CF"}},
      {"Ins", {"E0 52 E0 D2"}},
      {"Del", {"E0 53 E0 D3"}},
      {"F1", {"3B BB"}},
      {"F10", {"44 C4"}},
      {"F11", {"57 D7"}},
      {"F12", {"58 D8"}},
      {"PrtSc", {"37 B7"}},
      {"S-Tab", {"2A 0F 8F AA"}},
      {"C-S-F1", {"1D 2A 3B BB AA 9D"}},
      {"A-x", {"38 2D AD B8"}},
      {"RS-Tab", {"36 0F 8F B6"}},
      {"RS-A", {"36 1E 9E B6"}},
      {"S-a", {"2A 1E 9E AA"}},
      {"C-PrtSc", {"1D 37 B7 9D"}},
      {"C--", {"1D 0C 8C 9D"}},
      {"A-S-C-Del", {"38 2A 1D E0 53 E0 D3 9D AA B8"}},
      {"\"a B\"", {"1E 9E", "39 B9", "2A 30 B0 AA"}},
      {"\"\\\"\\\\\"", {"2A 28 A8 AA", "2B AB"}},
      {"click:1,1", {"@0,0 B1", "B0"}},
      {"rclick:25,80", {"@632,192 B2", "B0"}},
      {"down:3,5 move:4,6 up:4,7", {"@32,16 B1", "@40,24", "@48,24 B0"}},
      {"down:1,1 rclick:2,2 up:1,1", {"@0,0 B1", "@8,8 B3", "B1", "@0,0 B0"}},
      {"move:50,1", {"@0,392"}},
      {"tick:5", {"tick 5"}},
      {"tick:65535", {"tick 65535"}},
      {"  a \t\r\n b  ", {"1E 9E", "30 B0"}},
      {"", {}},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(parsed(c.script), c.steps) << c.script;
}

TEST(KeyScript, EveryPrintableCharacterIsAKeyAndTypesInText) {
  // Starts at 21h because a blank on its own only separates tokens. The loop ends when c is 7Fh,
  // which still fits a signed char.
  for (char c = 0x21; c < 0x7F; ++c) {
    if (c == '"') continue;  // a token that begins with a double quote is text
    pc::KeyScript steps;
    // On its own a character such as "-", ":" or the backslash is a plain key: it is not taken for
    // a prefix, an action or an escape.
    EXPECT_EQ(pc::parseKeyScript(std::string(1, c), steps), "") << c;
    EXPECT_EQ(steps.size(), 1u) << c;
  }
  // The same characters again, with the blank, as one quoted text.
  std::string all = "\"";
  for (char c = 0x20; c < 0x7F; ++c) {
    // Inside text the double quote would end it and the backslash begins an escape, so both need a
    // backslash in front.
    if (c == '"' || c == '\\') all += '\\';
    all += c;
  }
  all += '"';
  pc::KeyScript steps;
  EXPECT_EQ(pc::parseKeyScript(all, steps), "");
  // 20h to 7Eh are 95 characters. The two added backslashes make no steps of their own.
  EXPECT_EQ(steps.size(), 95u);
}

struct ErrorCase {
  const char* script;
  const char* names;  // the token and position the message must show
  const char* why;    // and the reason
};

// Tokens and characters are both counted from 1, and blanks count as characters: in "a Foo" the
// bad token is the second and begins at character 3. Where text has a fault inside it, the message
// shows the token up to and including the faulty character, and bytes that cannot be printed
// appear as \x and two hex digits.
TEST(KeyScript, BadTokensAreNamedWithTheirPosition) {
  const ErrorCase cases[] = {
      {"a Foo", "token 2 at character 3 'Foo'", "unknown key name"},
      {"enter", "token 1 at character 1 'enter'", "unknown key name"},
      {"a \"abc", "token 2 at character 3 '\"abc'", "closing double quote"},
      {"\"ab\\", "'\"ab\\'", "closing double quote"},
      {"\"a\\nb\"", "'\"a\\n'", "backslash"},
      {"\"\"", "'\"\"'", "empty text"},
      {"\"ab\"c d", "'\"ab\"c'", "followed by a blank"},
      {"\"a\tb\"", "'\"a\\x09'", "not printable"},
      {"C-", "'C-'", "without a key"},
      {"C-C-a", "'C-C-a'", "given twice"},
      {"C-click:1,1", "'C-click:1,1'", "prefixes go only before a key"},
      {"click:0,1", "'click:0,1'", "row from 1 to 50"},
      {"click:51,1", "'click:51,1'", "row from 1 to 50"},
      {"click:1,81", "'click:1,81'", "column from 1 to 80"},
      {"click:1", "'click:1'", "click:R,C"},
      {"down:1,", "'down:1,'", "down:R,C"},
      {"up:,1", "'up:,1'", "up:R,C"},
      {"move:a,b", "'move:a,b'", "move:R,C"},
      {"click:1,1,1", "'click:1,1,1'", "click:R,C"},
      {"click:+1,1", "'click:+1,1'", "click:R,C"},
      {"click:99999999999999999999,1", "click:9999", "click:R,C"},
      {"tick:0", "'tick:0'", "from 1 to 65535"},
      {"tick:65536", "'tick:65536'", "from 1 to 65535"},
      {"tick:", "'tick:'", "from 1 to 65535"},
      {"tick:-1", "'tick:-1'", "from 1 to 65535"},
      {"drag:1,1", "'drag:1,1'", "unknown action"},
      {"\xC3\xA9", "'\\xC3\\xA9'", "unknown key name"},
      {"\x01", "'\\x01'", "not a character of the keyboard"},
  };
  for (const ErrorCase& c : cases) {
    // Begins with three steps in the list, so that the check for an empty one below proves that a
    // failed parse clears what the caller passed in.
    pc::KeyScript steps(3);
    std::string error = pc::parseKeyScript(c.script, steps);
    // The token and the reason are searched for separately, so the wording between them may change
    // without breaking the table.
    EXPECT_NE(error.find(c.names), std::string::npos) << c.script << " gave: " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.script << " gave: " << error;
    EXPECT_TRUE(steps.empty()) << c.script;
  }
}

TEST(KeyScript, LongTokensAreShortenedInTheMessage) {
  pc::KeyScript steps;
  std::string error = pc::parseKeyScript(std::string(1000, 'x'), steps);
  EXPECT_NE(error.find(std::string(40, 'x') + "...'"), std::string::npos) << error;
  EXPECT_LT(error.size(), 200u);
}

// Of a long token only its first characters are kept while reading; the
// message is the one the whole token gives.
TEST(KeyScript, LongTokensGetTheMessagesOfTheWholeToken) {
  // A message shows the first 40 characters of a long token, then "...". The prefix or action name
  // counts towards the 40, which is why the cases cut this string: "C-" leaves 38 of the x, and
  // "click:" leaves room for 34 digits.
  const std::string x40(40, 'x');
  // One short of 40, since the opening double quote takes the first place.
  const std::string a39(39, 'a');
  const struct {
    std::string script;
    std::string error;
  } cases[] = {
      {"C-" + std::string(100, 'x'), "token 1 at character 1 'C-" + x40.substr(2) + "...': unknown key name"},
      {std::string(70, 'x') + ":", "token 1 at character 1 '" + x40 + "...': unknown action"},
      {std::string(70, 'x') + ":1,1", "token 1 at character 1 '" + x40 + "...': unknown action"},
      {"C-" + std::string(70, 'x') + ":1", "token 1 at character 1 'C-" + x40.substr(2) + "...': prefixes go only before a key"},
      {"C-C-" + std::string(70, 'x'), "token 1 at character 1 'C-C-" + x40.substr(4) + "...': prefix C- given twice"},
      {"click:" + std::string(100, '1') + ",1", "'click:" + std::string(34, '1') + "...': click:R,C needs a row"},
      {"click:1," + std::string(100, '1'), "'click:1," + std::string(32, '1') + "...': click:R,C needs a row"},
      {"tick:" + std::string(100, '9'), "'tick:" + std::string(35, '9') + "...': tick:N needs a number"},
      {"rclick:" + std::string(60, '2') + ",", "'rclick:" + std::string(33, '2') + "...': rclick:R,C needs a row"},
      {"\"" + std::string(100, 'a') + "\x01\"", "'\"" + a39 + "...': text holds a character that is not printable"},
      {"\"" + std::string(100, 'a') + "\"" + std::string(50, 'b'), "'\"" + a39 + "...': text must be followed by a blank"},
      {"\"" + std::string(100, 'a'), "'\"" + a39 + "...': text without its closing double quote"},
      {"a b \"" + std::string(100, 'a') + "\\n\"", "token 3 at character 5 '\"" + a39 + "...': in text only"},
      {std::string(200000, ' ') + "Foo", "token 1 at character 200001 'Foo': unknown key name"},
  };
  for (const auto& c : cases) {
    pc::KeyScript steps;
    std::string error = pc::parseKeyScript(c.script, steps);
    // A search and not a comparison, because several cases leave out the position or the end of
    // the reason.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(steps.empty());
  }
}

// The reader gives the steps of a script one at a time as they are asked
// for: the same steps, in order, as the whole script parsed.
TEST(KeyScriptReader, GivesTheStepsOfTheParsedScriptOneAtATime) {
  // Gives 16 steps: 1 for a, 6 for the text (its escaped quotes are one key each), 1 for C-S-F1, 2
  // for the click, 1 each for tick and down, 2 for the rclick, 1 each for up and Esc.
  const std::string script = "a \"Hi \\\"x\\\"\" C-S-F1 click:2,3 tick:4 down:1,1 rclick:2,2 up:1,1 Esc";
  std::vector<std::string> read;
  std::istringstream text(script);
  pc::KeyScriptReader reader(text);
  for (pc::ScriptStep step; reader.next(step);) read.push_back(describe(step));
  // next() returns false both at the end of the script and at a bad token; only the message tells
  // the two apart.
  EXPECT_EQ(reader.error(), "");
  EXPECT_EQ(read, parsed(script));
  EXPECT_EQ(read.size(), 16u);
}

// A bad token at the very end of a long script is found before any step is
// given, by the check a run makes first.
TEST(KeyScriptReader, TheCheckFindsABadTokenAtTheEndOfALongScript) {
  std::string script;
  // Each round adds 7 characters and 2 tokens, so the script is 700000 characters and 200000
  // tokens long. In the bad script Esc is token 200001, and the unclosed text is token 200002,
  // beginning 5 characters past the repeated part.
  for (int i = 0; i < 100000; ++i) script += "a \"bc\" ";
  std::istringstream good(script + "Esc");
  EXPECT_EQ(pc::checkKeyScript(good), "");
  std::istringstream bad(script + "Esc \"unclosed");
  EXPECT_EQ(pc::checkKeyScript(bad),
            "key script: token 200002 at character " + std::to_string(script.size() + 5) +
                " '\"unclosed': text without its closing double quote");
}

// Text yields its steps as it is read; a fault later in it stops the reader
// there with the message, after the steps before it.
TEST(KeyScriptReader, StopsAtABadTokenWithItsMessage) {
  std::istringstream text("a \"xy\tz\" b");
  pc::KeyScriptReader reader(text);
  std::vector<std::string> read;
  for (pc::ScriptStep step; reader.next(step);) read.push_back(describe(step));
  // The a, then x and y from inside the faulty text. The z and the b after the tab are never
  // given. parseKeyScript differs here: on an error it leaves no steps at all.
  EXPECT_EQ(read, (std::vector<std::string>{"1E 9E", "2D AD", "15 95"}));
  EXPECT_NE(reader.error().find("token 2 at character 3 '\"xy\\x09': text holds a character that is not printable"),
            std::string::npos)
      << reader.error();
  pc::ScriptStep step;
  // Asking again after the error must not resume behind the bad token.
  EXPECT_FALSE(reader.next(step));
}

// Arbitrary input either parses or is refused with a message; nothing else.
TEST(KeyScript, ArbitraryInputNeverBreaksTheParser) {
  // Fragments of the grammar, so that random scripts get past the first check and reach half-built
  // prefixes, actions and text. The zero byte is built with a length because a literal "\0" would
  // convert to an empty string.
  const std::vector<std::string> pieces = {"\"", "\\", " ", "C-", "S-", "RS-", "A-", "click:", "tick:", "up:",
                                           ",", "1", "50", "81", "65535", "Esc", "F1", "a", ":", "\t", "\xFF", std::string(1, '\0')};
  // A fixed seed makes each run try the same scripts, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int run = 0; run < 20000; ++run) {
    std::string text;
    int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      // About one piece in four is a raw byte of any value, the others come from the list. With a
      // length of 0 the script is empty.
      if (random() % 4 == 0)
        text += static_cast<char>(random() % 256);
      else
        text += pieces[random() % pieces.size()];
    }
    pc::KeyScript steps;
    std::string error = pc::parseKeyScript(text, steps);
    // An error together with steps is the one result refused. Both may be empty, as for a script
    // of blanks.
    EXPECT_TRUE(error.empty() || steps.empty()) << text;
  }
}

}  // namespace
