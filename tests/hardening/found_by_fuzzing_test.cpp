// Faults the fuzz targets found, each pinned down on the smallest piece of
// the system that shows it (the inputs themselves are in fuzz/corpus/).
#include <gtest/gtest.h>

#include <algorithm>

#include "fuzz/support/dos_call_counter.hpp"
#include "fuzz/support/help_reading.hpp"
#include "host/foreground/output_filter.hpp"
#include "host/foreground/terminal_model.hpp"
#include "pc/cpu/cpu.hpp"
#include "pc/cpu/real_program.hpp"
#include "pc/dos/dos.hpp"
#include "pc/dos/executable.hpp"
#include "tests/hardening/help_image.hpp"
#include "tests/hardening/hostile_viewing.hpp"
#include "viewer/viewer_core.hpp"

namespace {

viewer::ViewLink LinkAt(int line, int column) {
  return {.target = 1, .line = static_cast<uint8_t>(line), .column = static_cast<uint8_t>(column), .length = 3,
          .letter = 'A'};
}

viewer::ViewerState WithLinks(std::vector<viewer::ViewLink> links, int16_t selected) {
  viewer::ViewerState state;
  state.view.links = std::move(links);
  state.view.slotCount = static_cast<uint16_t>(state.view.links.size());
  state.selected = selected;
  return state;
}

// Links of a damaged file more than 32700 position values apart: Down and Up
// still select the nearest link instead of none (link 0, outside the links).
TEST(FoundByFuzzing, UpAndDownBetweenLinksFarApartSelectTheNearest) {
  viewer::ViewerState down = WithLinks({LinkAt(1, 1), LinkAt(200, 1), LinkAt(255, 1)}, 1);
  viewer::MoveVertical(down, +1);
  EXPECT_EQ(down.selected, 2);
  viewer::ViewerState up = WithLinks({LinkAt(1, 1), LinkAt(200, 1), LinkAt(255, 1)}, 3);
  viewer::MoveVertical(up, -1);
  EXPECT_EQ(up.selected, 2);
  viewer::ViewerState fromTop = WithLinks({LinkAt(1, 1), LinkAt(255, 80)}, 2);
  viewer::MoveVertical(fromTop, -1);
  EXPECT_EQ(fromTop.selected, 1);
}

// The help-file target read 40 screens of an input and every link of each:
// with the screens sharing one record of 200 slots on 5 links, that was
// 16,000 link reads an input, and the target ran at 40 inputs a second. Now
// each record and each link is read once.
TEST(FoundByFuzzing, TheHelpFileTargetReadsEachRecordAndLinkOnce) {
  txtest::HelpBook book;
  for (int n = 1; n <= 40; ++n) book.screens.push_back({.name = "S" + std::to_string(n), .text = {"text"}});
  for (int k = 0; k < 200; ++k) book.screens[0].links.push_back({1, 1 + k % 40, 1 + k % 5});
  for (int k = 1; k <= 5; ++k) book.links.push_back({1, "link " + std::to_string(k)});
  hardening::HelpImage image = hardening::HelpImage::Of(book);
  uint32_t first = image.entryOf(1);
  for (int n = 2; n <= 40; ++n) {
    for (uint32_t i = 0; i < helpfile::ScreenEntry::kSize; ++i) image.put8(image.entryOf(n) + i, image.bytes()[first + i]);
  }
  hardening::ViewerPc pc;
  pc.writeFile("HELP.HLP", image.bytes());
  uint64_t reads = 0;
  EXPECT_TRUE(pc.lookUp([&](pc::Machine& machine, const pc::ProcessInfo& process, const hardening::OpenHelpFile& help) {
    txfuzz::DosCallCounter counter(machine, 0x3F, {0x0010, process.codeSeg});
    txfuzz::HelpReading reading(help.files, help.handle, help.header);
    for (int n = 1; n <= 40; ++n) reading.Screen(n);
    reads = counter.count();
  }));
  // 40 screen entries; the record's head, its 800 bytes of slots (two reads
  // through the 512-byte transfer area), line lengths and line; its name;
  // each link's entry and text.
  EXPECT_EQ(reads, 40u + 5u + 1u + 5u * 2u);
}

// An MZ file: a header of two paragraphs (at most one fixup, at 1Ch), then the code.
std::vector<uint8_t> MzFile(const std::vector<uint8_t>& code, uint16_t minExtra, uint16_t maxExtra,
                            std::vector<pc::FarPtr> fixups = {}) {
  std::vector<uint8_t> file(0x20 + code.size(), 0);
  std::copy(code.begin(), code.end(), file.begin() + 0x20);
  auto put = [&file](size_t at, uint16_t w) {
    file[at] = static_cast<uint8_t>(w);
    file[at + 1] = static_cast<uint8_t>(w >> 8);
  };
  file[0] = 'M';
  file[1] = 'Z';
  put(0x02, static_cast<uint16_t>((0x20 + code.size()) % 512));
  put(0x04, static_cast<uint16_t>((0x20 + code.size() + 511) / 512));
  put(0x06, static_cast<uint16_t>(fixups.size()));
  put(0x08, 2);
  put(0x0A, minExtra);
  put(0x0C, maxExtra);
  put(0x0E, static_cast<uint16_t>((code.size() + 15) / 16));  // the stack: the minimum behind the code
  put(0x10, static_cast<uint16_t>(minExtra * 16));
  put(0x18, 0x1C);
  if (!fixups.empty()) {
    put(0x1C, fixups[0].off);
    put(0x1E, fixups[0].seg);
  }
  return file;
}

struct FixupCase {
  const char* name;
  pc::FarPtr fixup;
  bool loads;
};

void PrintTo(const FixupCase& c, std::ostream* os) { *os << c.name; }

class FixupTest : public testing::TestWithParam<FixupCase> {};

// A fixup patches a word of the load module; one anywhere else (the fuzzer
// put one on the memory block after the program's) makes the file no
// program, as a broken header does.
TEST_P(FixupTest, OnlyWithinTheLoadModule) {
  std::vector<uint8_t> code(0x22, 0x90);
  EXPECT_EQ(pc::ReadExecutable(MzFile(code, 0x10, 0xFFFF, {GetParam().fixup})).has_value(), GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, FixupTest,
                         testing::Values(FixupCase{"First", {0x0000, 0}, true},
                                         FixupCase{"LastWord", {0x0020, 0}, true},
                                         FixupCase{"ByParagraph", {0x0000, 2}, true},
                                         FixupCase{"HalfOutside", {0x0021, 0}, false},
                                         FixupCase{"BlockBehind", {0x0001, 3}, false},
                                         FixupCase{"FarAway", {0x5A4D, 0x53}, false}),
                         [](const testing::TestParamInfo<FixupCase>& info) { return std::string(info.param.name); });

// An EXE whose maximum extra memory is below its minimum (as linkers write
// for a program that takes only what it needs) keeps its minimum: its block
// was cut to the load module alone, with its stack behind it on DOS's next
// memory block. The program ends with its block's size in paragraphs / 16.
TEST(FoundByFuzzing, AnExeWantingLessThanItsMinimumGetsItsMinimum) {
  std::vector<uint8_t> code = {0xA1, 0x02, 0x00,  // mov ax,[2]: the top of its memory
                               0x8C, 0xDA,        // mov dx,ds: its PSP
                               0x29, 0xD0,        // sub ax,dx
                               0xB1, 0x04,        // mov cl,4
                               0xD3, 0xE8,        // shr ax,cl
                               0xB4, 0x4C,        // mov ah,4Ch
                               0xCD, 0x21};       // int 21h
  pc::MachineConfig config;
  config.cpu = pc::attachProcessor;
  std::unique_ptr<pc::Machine> machine = pc::boot(config);
  std::vector<uint8_t> file = MzFile(code, 0x100, 0);
  auto program = pc::MakeRealProgram(*machine, "C:\\SMALL.EXE", file);
  ASSERT_TRUE(program);
  // The PSP, one paragraph of load module and 100h of minimum.
  EXPECT_EQ(machine->dos().run(program, "C:\\SMALL.EXE", ""), 0x111 >> 4);
}

struct RegionCase {
  const char* name;
  std::string bytes;
  int top;
  int bottom;
};

void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class RegionTest : public testing::TestWithParam<RegionCase> {};

// The scrolling region is kept within the screen as libvterm keeps it: one
// beyond it (ESC [ 520 r) is the whole screen, and the repaint no longer
// places the cursor 519 rows above the region's top in origin mode.
TEST_P(RegionTest, StaysOnTheScreen) {
  foreground::OutputFilter filter(25);
  filter.filter(GetParam().bytes.data(), GetParam().bytes.size());
  EXPECT_EQ(filter.modes().top, GetParam().top);
  EXPECT_EQ(filter.modes().bottom, GetParam().bottom);
}

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, RegionTest,
                         testing::Values(RegionCase{"Within", "\033[5;20r", 4, 19},
                                         RegionCase{"TopBeyond", "\033[520r", 0, -1},
                                         RegionCase{"BottomBeyond", "\033[5;99r", 4, 24},
                                         RegionCase{"Upside", "\033[20;5r", 0, -1},
                                         RegionCase{"WholeScreen", "\033[1;25r", 0, -1}),
                         [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

// A sequence cut short by an ESC whose own sequence is left out (a DCS, an
// input mode) is left out too: passed, its ESC joined the next bytes
// passed, and the child reset the terminal or switched its mouse reports.
TEST(FoundByFuzzing, AnUnfinishedSequenceDoesNotJoinWhatFollows) {
  std::string reset = "\033\033Px\033\\c";
  std::string mouse = "\033[3\033[?1000h[?1049h";
  foreground::OutputFilter filter;
  EXPECT_EQ(filter.filter(reset.data(), reset.size()).passed, "c");
  EXPECT_EQ(filter.filter(mouse.data(), mouse.size()).passed, "[?1049h");
}

struct ModelCase {
  const char* name;
  std::string bytes;
  std::string row;  // the first row's text, trailing blanks left out, '?' beyond ASCII
  int column;       // the cursor's
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class ModelTest : public testing::TestWithParam<ModelCase> {};

std::string FirstRow(const foreground::TerminalModel& model) {
  std::string text;
  for (int column = 0; column < model.columns(); ++column) {
    uint32_t c = model.cell(0, column).chars[0];
    text.push_back(c == 0 ? ' ' : c > 0x7E ? '?' : static_cast<char>(c));
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Output libvterm 0.1.4 hangs on (a repeat with no glyph to repeat) or
// faults on (more than 16 arguments; a C1 control in UTF-8 at a line's
// start, which put its cursor at column -1): the model takes what follows.
TEST_P(ModelTest, TakesWhatFollowsOutputLibvtermFaultsOn) {
  foreground::TerminalModel model(80, 25, [](const char*, size_t) {});
  model.feed(GetParam().bytes.data(), GetParam().bytes.size());
  EXPECT_EQ(FirstRow(model), GetParam().row);
  EXPECT_EQ(model.cursor().col, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    FoundByFuzzing, ModelTest,
    testing::Values(ModelCase{"RepeatFirst", "\033[3bx", "x", 1}, ModelCase{"RepeatAfterAGlyph", "a\033[3b", "aaaa", 4},
                    ModelCase{"RepeatWithAControlInside", std::string("\033[1;31\0bx", 10), "x", 1},
                    ModelCase{"RepeatAfterIntermediates", "\033*[5bx", "x", 1},
                    ModelCase{"RepeatAfterACombiningCharacterAlone", "ab\r\xcc\x81\033[2bz", "zb", 1},
                    ModelCase{"SeventeenArguments", "\033[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1mok", "ok", 2},
                    ModelCase{"SeventeenArgumentsCutShort", "\033[1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1\033[Cok", " ok", 3},
                    ModelCase{"C1ControlInUtf8", "\xc2\x94ok", "ok", 2},
                    ModelCase{"LeadByteCutShort", "\xc2\r\x94ok", "?ok", 3}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace
