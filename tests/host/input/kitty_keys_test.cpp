// Keys in the kitty keyboard protocol's mode that tells Esc apart: the key
// each stands for, and the bytes a terminal sends for it in its usual mode.
#include <gtest/gtest.h>

#include "host/input/keys.hpp"
#include "host/input/kitty_keys.hpp"

namespace {

TEST(KittyKeys, TheKeyAndItsUsualBytes) {
  struct Case {
    const char* bytes;
    uint32_t character;
    uint8_t modifiers;
    std::string legacy;
  };
  using host::kAlt, host::kCtrl, host::kShift;
  for (const Case& c : {
           Case{"\033[27u", 0x1B, 0, "\033"},
           Case{"\033[27;3u", 0x1B, kAlt, "\033\033"},
           Case{"\033[97;5u", 'a', kCtrl, "\x01"},
           Case{"\033[97;6u", 'a', kCtrl | kShift, "\x01"},
           Case{"\033[120;3u", 'x', kAlt, "\033x"},
           Case{"\033[97;4u", 'a', kAlt | kShift, "\033A"},
           Case{"\033[32;5u", ' ', kCtrl, std::string(1, '\0')},
           Case{"\033[9;2u", '\t', kShift, "\033[Z"},
           Case{"\033[127;5u", 0x7F, kCtrl, "\b"},
           Case{"\033[233;3u", 0xE9, kAlt, "\033\xC3\xA9"},
           Case{"\033[57401u", '2', 0, "2"},  // the keypad's 2
           Case{"\033[57414u", '\r', 0, "\r"},  // the keypad's Enter
           Case{"\033[97;5:1u", 'a', kCtrl, "\x01"},  // a press, said so
       }) {
    std::optional<host::KittyKey> k = host::kittyKey(c.bytes);
    ASSERT_TRUE(k) << c.bytes + 1;
    EXPECT_EQ(k->character, c.character) << c.bytes + 1;
    EXPECT_EQ(k->modifiers, c.modifiers) << c.bytes + 1;
    EXPECT_EQ(k->legacyBytes, c.legacy) << c.bytes + 1;
  }
}

TEST(KittyKeys, NoKeyForOtherSequencesAndReleases) {
  for (const char* bytes : {"\033[97;5:3u", "\033[u", "\033[?1u", "\033[1;5A", "\033[97;0u", "\033[99999999u", "\033[3;5~"})
    EXPECT_FALSE(host::kittyKey(bytes)) << bytes + 1;
}

TEST(KittyKeys, TheTerminalsAnswer) {
  EXPECT_TRUE(host::isKeyboardModeAnswer("\033[?0u"));
  EXPECT_TRUE(host::isKeyboardModeAnswer("\033[?15u"));
  EXPECT_FALSE(host::isKeyboardModeAnswer("\033[?u"));
  EXPECT_FALSE(host::isKeyboardModeAnswer("\033[27u"));
  EXPECT_FALSE(host::isKeyboardModeAnswer("\033[?1;2c"));
}

}  // namespace
