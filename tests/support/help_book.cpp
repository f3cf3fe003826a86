/*
 * Turns a test's plain description of screens and links into the writer's source structures, and
 * from there into the bytes of a help file or of a program with the book bound to it. Both public
 * functions go through the same conversion, which narrows plain ints to the stored field widths
 * and encodes each text line.
 */
#include "tests/support/help_book.hpp"

#include <gtest/gtest.h>

#include "helpfile/help_data_writer.hpp"
#include "helpfile/text_expansion.hpp"

namespace txtest {

namespace {

// Keeps the low eight bits only: 256 becomes 0, and nothing fails.
uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

helpfile::ScreenSource SourceOf(const Screen& screen) {
  helpfile::ScreenSource source;
  helpfile::ScreenHead& head = source.head;
  head.left = Byte(screen.left);
  head.top = Byte(screen.top);
  head.width = Byte(screen.width);
  head.boxType = static_cast<int16_t>(screen.boxType);
  head.boxColor = Byte(screen.boxColor);
  head.textColor = Byte(screen.textColor);
  head.linkColor = Byte(screen.linkColor);
  head.autoLink = screen.autoLink ? 1 : 0;
  for (const PlacedLink& link : screen.links) {
    source.slots.push_back({Byte(link.column), Byte(link.line), static_cast<uint16_t>(link.link)});
  }
  for (const std::string& line : screen.text) {
    // A line that cannot be encoded still takes its place as an empty one, so the lines after it
    // keep their numbers and placed links stay on theirs.
    auto stored = helpfile::EncodeText(line);
    EXPECT_TRUE(stored.has_value()) << "no stored form for line \"" << line << "\" of " << screen.name;
    source.storedLines.push_back(stored.value_or(""));
  }
  source.name = screen.name;
  return source;
}

helpfile::HelpSource SourceOf(const HelpBook& book) {
  helpfile::HelpSource help;
  for (const Screen& screen : book.screens) help.screens.push_back(SourceOf(screen));
  for (const Link& link : book.links) help.links.push_back({static_cast<uint16_t>(link.target), link.text});
  return help;
}

}  // namespace

std::vector<uint8_t> HelpFileBytes(const HelpBook& book) { return helpfile::WriteHelpData(SourceOf(book), 0); }

std::vector<uint8_t> BoundProgramBytes(std::span<const uint8_t> program, const HelpBook& book, uint16_t hotKey,
                                       const std::string& hotKeyName) {
  return helpfile::BindHelpData(program, SourceOf(book), hotKey, hotKeyName);
}

}  // namespace txtest
