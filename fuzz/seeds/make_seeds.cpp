// Writes the starting inputs of the fuzz targets: well-formed help files,
// bound programs and scripts in each target's input layout, so that the
// fuzzers begin from files the readers accept. Usage: make_seeds CORPUS_DIR
// SOURCE_ROOT (the folder holding one folder per target, and the top of the
// source tree, whose demonstration help source is a seed too).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpfile/program_identity.hpp"
#include "helpfile/text_expansion.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/support/help_book.hpp"
#include "helpfile/source/help_source_parser.hpp"
#include "tools/txmanual/manual_image.hpp"

namespace kinds {
// This program's own identity block (that of TXTSRM), linked from tx_identity_txtsrm.
extern const volatile helpfile::IdentityBlock kThisProgramIdentity;
}  // namespace kinds

namespace {

using Bytes = std::vector<uint8_t>;

// Four linked screens. A link is its line, its column and the number of its target, all counted
// from 1: in MAIN, {2, 3, 2} sits on "keys" and leads to screen 2, KEYS, while {4, 1, 0} has
// target 0, no screen's number. Reordering the screens changes what the links reach. ZEBRA's
// second link, at column 60, lies beyond its 13-character line.
txtest::HelpBook LinkedBook() {
  txtest::HelpBook book;
  book.screens = {
      {.name = "MAIN", .left = 3, .top = 2, .width = 30, .boxType = -2, .autoLink = true,
       .text = {"Start here:", "  keys  index", "   \xB3 a box line", "........ dots", "last"},
       .links = {{1, 1, 1}, {2, 3, 2}, {2, 9, 3}, {4, 1, 0}}},
      {.name = "KEYS", .left = 40, .top = 5, .width = 24, .boxType = 1, .autoLink = true,
       .text = {"Keys:", "Esc leaves", "back to main"}, .links = {{3, 9, 1}}},
      {.name = "INDEX", .left = 10, .top = 12, .width = 20, .boxType = -5, .text = {"No links here"}},
      {.name = "ZEBRA", .left = 1, .top = 1, .width = 78, .boxType = 3,
       .text = std::vector<std::string>(23, "a full screen"), .links = {{1, 1, 2}, {23, 60, 1}}},
  };
  // Pairs link words with screen numbers, so these too depend on the order of the screens above.
  book.links = {{1, "Start"}, {2, "keys"}, {3, "index"}};
  return book;
}

// The smallest index there is: with one screen, the context lookup may compare just one name.
txtest::HelpBook OneScreen() {
  txtest::HelpBook book;
  book.screens = {{.name = "ONLY", .width = 12, .text = {"Only screen"}}};
  return book;
}

// Filler behind an MZ mark, 96 bytes in all. The header fields are filler too, so it can carry
// bound data but is not meant to be started.
Bytes Program() {
  Bytes program = {'M', 'Z'};
  program.resize(96, 0x90);
  return program;
}

// An inner list such as {1, 0} makes two bytes, not a count and a value, since vector prefers its
// initializer-list constructor. Values that are not constants need a cast to uint8_t there, or the
// list does not compile.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A seed of the same name is replaced, and other files in the folder stay. Binary mode keeps line
// ends and 1Ah as they are.
void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes above 7Fh keep their value. A literal passed here becomes a string first and so ends at
// its first zero byte.
Bytes Text(const std::string& s) { return {s.begin(), s.end()}; }

// The two leading bytes are the screen asked for, low byte first: screen 1, or screen 2 for the
// bound program.
void HelpFileSeeds(const std::filesystem::path& dir) {
  Write(dir, "seed-linked", Join({{1, 0}, txtest::HelpFileBytes(LinkedBook())}));
  Write(dir, "seed-one", Join({{1, 0}, txtest::HelpFileBytes(OneScreen())}));
  Write(dir, "seed-bound", Join({{2, 0}, txtest::BoundProgramBytes(Program(), LinkedBook(), 0x063B, "Ctrl-LeftShift-F1")}));
}

// Script bytes of the viewer target (see scripted_keys.cpp): Tab, Enter,
// PgDn, PgUp, a click, Esc.
Bytes ViewerScript() { return {0x00, 0x03, 0x09, 0x08, 0xA0, 4, 8, 0x05, 0xDA, 0x03, 0x08, 0x0C}; }

// Nine bytes come before the script, the last of them its length. With the script's 12 bytes the
// file starts at offset 21; a header byte added or removed shifts everything behind it.
Bytes ViewerInput(uint8_t options, const Bytes& file) {
  Bytes script = ViewerScript();
  return Join({{options, 1, 0, 10, 20, 0, 0, 0, static_cast<uint8_t>(script.size())}, script, file});
}

// Script and book are the same throughout, so the seeds differ only in the option byte and in
// whether the book is bound to a program.
void ViewerSeeds(const std::filesystem::path& dir) {
  Bytes linked = txtest::HelpFileBytes(LinkedBook());
  Write(dir, "seed-keys", ViewerInput(0, linked));
  Write(dir, "seed-mouse", ViewerInput(1 | 2, linked));
  Write(dir, "seed-placed", ViewerInput(4 | 8, linked));
  Write(dir, "seed-bound", ViewerInput(1 | 2, txtest::BoundProgramBytes(Program(), LinkedBook())));
}

// Every seventh line is empty: a page of 20 lines has blanks at 7 and 14.
std::vector<txmanual::StoredPage> ManualPages(int pages, int lines) {
  std::vector<txmanual::StoredPage> all;
  for (int p = 1; p <= pages; ++p) {
    txmanual::StoredPage page;
    for (int l = 1; l <= lines; ++l) {
      std::string text = l % 7 == 0 ? "" : "Page " + std::to_string(p) + " line " + std::to_string(l) + "   \xC4\xC4\xC4\xC4";
      // Text that cannot be encoded becomes an empty line instead of being left out, so each page
      // keeps its number of lines.
      page.push_back(helpfile::EncodeText(text).value_or(""));
    }
    all.push_back(page);
  }
  return all;
}

// The data holds positions in the whole file, counted from 1, which is why it is built with the
// program's size: behind 96 bytes it starts at position 97. It must follow the program directly
// and end the file, as its trailer is looked for at the end.
Bytes BoundManual(int pages, int lines) {
  Bytes file = Program();
  Bytes data = txmanual::ManualData(file.size(), txmanual::CentredTitle("Seed Manual"), "SEED.DOC", ManualPages(pages, lines));
  return Join({file, data});
}

// Title, menu 1 (pager): PgDn, Down, F1 2 Enter, End, Esc; menu 2 (print):
// five fields, a key, then menu 3 (quit).
Bytes DocsScript() {
  // A byte's effect depends on where TXDOCS is by then: 0xC2 is a digit of the page number after
  // F1, and later the choice of menu 2. Adding or removing one byte shifts the meaning of the
  // rest.
  return {0x03, 0xC1, 0x09, 0x05, 0x10, 0xC2, 0x03, 0x0B, 0x0C, 0xC2, 0x03, 0x03, 0x03, 0x03, 0x03, 0x02, 0x13, 0x13, 0xC3};
}

// The length is a single byte, so a script may have at most 255 bytes; the rest of a longer one
// would be read as program file.
Bytes DocsInput(uint8_t options, const Bytes& file) {
  Bytes script = DocsScript();
  return Join({{options, static_cast<uint8_t>(script.size())}, script, file});
}

void DocsSeeds(const std::filesystem::path& dir) {
  Write(dir, "seed-three-pages", DocsInput(0, BoundManual(3, 20)));
  Write(dir, "seed-one-page", DocsInput(0, BoundManual(1, 60)));
  Write(dir, "seed-printer-not-ready", DocsInput(1, BoundManual(2, 5)));
  // 0x32 has bit 0 clear, so the printer is ready, bit 1 set, so drive C is write-protected, and 3
  // in its upper half, so the first three writes to the printer are refused.
  Write(dir, "seed-printer-fails", DocsInput(0x32, BoundManual(2, 5)));
}

// MAIN links to KEYS and INDEX before either is defined. Only KEYS has a WINDOW and BOX of its
// own; the other two screens have just those before the first SCREEN.
constexpr const char* kSmallSource = R"(; two screens
WINDOW 5 3 40 6
BOX -2
COLORS 31 27 30
SCREEN MAIN
AUTOLINK ON
TEXT
 See [the keys>KEYS] or [index>INDEX].
END
SCREEN KEYS
WINDOW 10 8 30 3
BOX 1
TEXT
 [Back>MAIN]
END
SCREEN INDEX
TEXT
 Nothing here.
END
)";

// This target takes its whole input as source, so nothing comes before the text.
void HelpSourceSeeds(const std::filesystem::path& dir, const std::string& demo) {
  Write(dir, "seed-small", Text(kSmallSource));
  Write(dir, "seed-demo", Text(demo));
}

// The demonstration source is compiled here, because this target reads help data and not source.
// The bound seed puts the data behind a program instead of at position 0.
void DecompileSeeds(const std::filesystem::path& dir, const std::string& demo) {
  helpsource::ParsedSource parsed = helpsource::ParseHelpSource(demo);
  Write(dir, "seed-demo", helpfile::WriteHelpData(parsed.help, 0));
  Write(dir, "seed-linked", txtest::HelpFileBytes(LinkedBook()));
  Write(dir, "seed-bound", txtest::BoundProgramBytes(Program(), LinkedBook(), 0x063B, "Ctrl-LeftShift-F1"));
}

// The hot key, Tab, Enter, PgUp, Esc; the hot key again, a click, Esc.
Bytes TsrScript() { return {0x98, 0x00, 0x03, 0x08, 0x0C, 0x98, 0x13, 0xA0, 5, 12, 0x0C}; }

// Three bytes, the row, the script's length and its 11 bytes put the file at offset 95.
Bytes TsrInput(uint8_t options, const std::string& row, const Bytes& file) {
  Bytes script = TsrScript();
  Bytes text(row.begin(), row.end());
  // The row has no length of its own in the input, so it must be exactly 80 bytes: shorter text is
  // padded, longer text cut.
  text.resize(80, ' ');
  return Join({{options, 4, 11}, text, {static_cast<uint8_t>(script.size())}, script, file});
}

// The rows hold names of screens in the bound book, in both cases and with punctuation around
// them, to give the lookup something to find.
void TsrSeeds(const std::filesystem::path& dir) {
  Bytes program(512, 0x90);
  Bytes bound = txtest::BoundProgramBytes(program, LinkedBook(), 0x063B, "Ctrl-LeftShift-F1");
  Write(dir, "seed-txtsrm", TsrInput(1, "Look up the KEYS or the INDEX here", bound));
  Write(dir, "seed-txtsr", TsrInput(0, "  (index), zebra", bound));
  Write(dir, "seed-mono-no-mouse", TsrInput(1 | 2 | 4, "main", bound));
  Write(dir, "seed-one", TsrInput(1, "ONLY", txtest::BoundProgramBytes(program, OneScreen(), 0x063B, "Ctrl-LeftShift-F1")));
}

Bytes LookupInput(uint8_t column, const std::string& line, const Bytes& file) {
  Bytes text(line.begin(), line.end());
  text.resize(80, ' ');
  return Join({{column}, text, file});
}

// Counted from 0 or from 1, column 8 falls within INDEX, and column 15 just behind "zebra", on the
// bracket or the blank after it.
void ContextLookupSeeds(const std::filesystem::path& dir) {
  Bytes linked = txtest::HelpFileBytes(LinkedBook());
  Write(dir, "seed-index", LookupInput(8, "  See INDEX, or KEYS.", linked));
  Write(dir, "seed-behind-word", LookupInput(15, "  (keys)(zebra)", linked));
  Write(dir, "seed-no-word", LookupInput(3, "     ", linked));
  Write(dir, "seed-one", LookupInput(2, " ONLY", txtest::HelpFileBytes(OneScreen())));
}

void ManualSourceSeeds(const std::filesystem::path& dir, const std::filesystem::path& root) {
  std::ifstream in(root / "docs" / "manual" / "tarvix.txt", std::ios::binary);
  std::string shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Only the first 6000 bytes are taken, so the text may stop in the middle of a line; a shorter
  // manual is taken whole.
  Write(dir, "seed-shipped-start", Text(shipped.substr(0, 6000)));
  Write(dir, "seed-small", Text("%title A Small Manual\n%document SMALL.DOC\nFirst page\n\xC4\xC4 line\n%page\n%%Second\n\tpage\n"));
}

// The file's length goes low byte first, so 21 bytes give 15h 00h. It must stay below 65536, or
// the end of the file would be read as typed lines.
Bytes PromptInput(const Bytes& file, const std::string& lines) {
  return Join({{static_cast<uint8_t>(file.size()), static_cast<uint8_t>(file.size() >> 8)}, file, Text(lines)});
}

void DosPromptSeeds(const std::filesystem::path& dir) {
  Bytes text = Text("Line one\r\nLine two\r\n\x1A");
  // The target stores the same bytes as DATA.TXT and PROG.EXE, so PROG here tries to run plain
  // text. Eleven lines stay below the target's limit of 40, so EXIT is still typed.
  Write(dir, "seed-commands", PromptInput(text, "VER\nDIR\nTYPE DATA.TXT\nECHO hello\nMEM\nHELP\nPROG\nA:\nC:\nCLS\nEXIT\n"));
  Write(dir, "seed-help-file", PromptInput(txtest::HelpFileBytes(OneScreen()), "dir *.*\ntype prog.exe\nprog /b\nexit\n"));
}

// A small stand-in for the resident viewer's program file: filler around its identity block.
Bytes ViewerImage() {
  Bytes image(64, 0x90);
  // The block is volatile, so its bytes are read one at a time; it starts at offset 64 of the
  // image.
  for (size_t i = 0; i < helpfile::kIdentityBlockSize; ++i) image.push_back(uint8_t{kinds::kThisProgramIdentity.bytes[i]});
  // Pads the image to 160 bytes. This would cut the block if it were longer than 96 bytes.
  image.resize(160, 0x90);
  return image;
}

// The name field has no length byte, so it must keep a fixed width: both seeds pad theirs with
// blanks to 12 characters. The hot key's name does have one, and an empty name puts the help file
// right behind it.
Bytes BindInput(const Bytes& viewer, const std::string& nameField, uint16_t hotKey, bool given, const std::string& hotKeyName,
                const Bytes& help) {
  return Join({{static_cast<uint8_t>(viewer.size()), static_cast<uint8_t>(viewer.size() >> 8)}, viewer, Text(nameField),
               {static_cast<uint8_t>(hotKey), static_cast<uint8_t>(hotKey >> 8), static_cast<uint8_t>(given ? 1 : 0),
                static_cast<uint8_t>(hotKeyName.size())},
               Text(hotKeyName), help});
}

void BindSeeds(const std::filesystem::path& dir) {
  Write(dir, "seed-resident", BindInput(ViewerImage(), "DEMOHLP.EXE ", 0x063B, true, "Ctrl-LeftShift-F1",
                                        txtest::HelpFileBytes(LinkedBook())));
  Write(dir, "seed-no-hot-key", BindInput(ViewerImage(), "ONE.EXE     ", 0, false, "", txtest::HelpFileBytes(OneScreen())));
}

void KeyScriptSeeds(const std::filesystem::path& dir) {
  // The script itself reads "text \" here", a quoted text with an escaped quote inside.
  Write(dir, "seed-keys", Text("a Z 7 / \"text \\\" here\" Esc Enter C-S-F1 A-x RS-Tab PrtSc"));
  // Few steps and ticks, well below the target's limit of 2000, so the script is run and not only
  // parsed.
  Write(dir, "seed-mouse", Text("click:3,4 rclick:25,80 down:1,1 move:12,40 up:50,80 tick:5"));
}

// A .COM program that writes a line and ends.
Bytes ComProgram() {
  // The 12 bytes of code are loaded at 0100h, so the text starts at 010Ch, the address the code
  // holds as 0x0C, 0x01. Code of another length needs that address changed.
  return Join({{0xB4, 0x09, 0xBA, 0x0C, 0x01, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21}, Text("Hi$")});
}

// An MZ program with two segment fixups (the data segment it loads into
// DS, and a far pointer's segment), a stack in its minimum extra memory,
// and all the memory there is as its maximum.
Bytes ExeProgram() {
  Bytes code = {0xB8, 0x02, 0x00, 0x8E, 0xD8, 0xB4, 0x09, 0xBA, 0x00, 0x00, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21,
                0x90, 0x90, 0x90, 0x01, 0x00};
  // Fills the code to two paragraphs, so that the text starts at segment 2 of the image, the value
  // the first instruction loads before its fixup.
  code.resize(0x20, 0x00);
  Bytes image = Join({code, Text("Hi$")});
  auto word = [](uint16_t w) { return Bytes{static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)}; };
  // The size field counts the bytes in the last 512-byte page: 30h of header and 23h of image make
  // 53h, in one page. The fixup table starts at 1Ch, right behind the fixed fields, and names
  // offsets 0001h and 0014h, the two words in the code that hold segments.
  Bytes header = Join({Text("MZ"), word(static_cast<uint16_t>(0x30 + image.size())), word(1), word(2), word(3),
                       word(0x10), word(0xFFFF), word(0x0004), word(0x0100), word(0), word(0), word(0), word(0x1C),
                       word(0), word(0x0001), word(0x0000), word(0x0014), word(0x0000)});
  // The fields and the table take 36 bytes; the header must fill the three paragraphs it declares,
  // or the image would be looked for in the wrong place.
  header.resize(0x30, 0x00);
  return Join({header, image});
}

// The first byte chooses between starting the program (0) and loading it as an overlay (1), so
// each kind of file is tried both ways.
void ProgramLoaderSeeds(const std::filesystem::path& dir) {
  Write(dir, "seed-com", Join({{0}, ComProgram()}));
  Write(dir, "seed-exe", Join({{0}, ExeProgram()}));
  Write(dir, "seed-com-overlay", Join({{1}, ComProgram()}));
  Write(dir, "seed-exe-overlay", Join({{1}, ExeProgram()}));
}

// A child's output: colours, UTF-8 and line drawing, a title and a link
// (OSC), a DCS and an APC string, a switch to the alternate screen and
// back, mouse reports asked for, a scrolling region, insertion, origin and
// wrapping modes, and queries the model answers.
constexpr const char* kChildOutput =
    "\033[1;31mred\033[0m plain \xC3\xA9t\xC3\xA9 \xE2\x94\x80\xE2\x94\x90\r\n"
    "\033]0;title\007\033]8;;file:///x\033\\link\033]8;;\033\\\r\n"
    "\033P+q544e\033\\\033_apc\033\\\033[?1049h\033[2J\033[Halternate\033[?1049l"
    "\033[?1000h\033[?1006h\033[5;20r\033(0lqk\033(B\033[4hins\033[4l\033[?6h\033[?7l"
    "\033[25;80Hx\033[?7h\033[c\033[6n\033c";

void ChildOutputSeeds(const std::filesystem::path& dir) {
  // 0xFF means slices of 256 bytes, more than the whole text, so it arrives in one piece and its
  // output is taken.
  Write(dir, "seed-whole", Join({{0xFF, 0x00}, Text(kChildOutput)}));
  // Slices of 3 bytes cut through most escape sequences. 0x24 has bits 2 and 5 set, so the output
  // of those slices in every eight, counted from 0, is dropped.
  Write(dir, "seed-slices-dropped", Join({{0x02, 0x24}, Text(kChildOutput)}));
}

// A terminal's bytes: cursor and function keys, a modified key, UTF-8, an
// Esc alone, X10 and SGR mouse reports (press, release, wheel, move).
Bytes TerminalPiece(const std::string& bytes, bool delayOver) {
  // Length and delay flag share one byte, which limits a piece to 127 bytes. A lone Esc followed
  // by the delay becomes 81h 1Bh.
  return Join({{static_cast<uint8_t>(bytes.size() | (delayOver ? 0x80 : 0))}, Text(bytes)});
}

void TerminalInputSeeds(const std::filesystem::path& dir) {
  std::string keys = "\033OA\033[1;5A\033[15~a\xC3\xA9";
  // X10 reports add 32 to each value, so a blank is button 0, "#" is a release and "!" is position
  // 1. SGR reports end in M for a press and m for a release.
  std::string mouse = "\033[M !!\033[M#!!\033[<0;10;5M\033[<0;10;5m\033[<64;3;3M\033[<35;4;4M";
  Write(dir, "seed-keys", TerminalPiece(keys, false));
  Write(dir, "seed-mouse", TerminalPiece(mouse, false));
  // One SGR report is split over three pieces, and the last piece ends in an unfinished sequence
  // followed by the delay.
  Write(dir, "seed-esc-alone", Join({TerminalPiece("\033", true), TerminalPiece("\033[", false), TerminalPiece("<0;1", false),
                                     TerminalPiece(";1M\033O", true)}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds CORPUS_DIR SOURCE_ROOT\n");
    return 2;
  }
  std::filesystem::path corpus = argv[1];
  // Read once for two targets: one gets the source as text, the other compiled.
  std::ifstream in(std::filesystem::path(argv[2]) / "help" / "tarvix.txh", std::ios::binary);
  std::string demo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  HelpFileSeeds(corpus / "help_file_fuzzer");
  ViewerSeeds(corpus / "viewer_fuzzer");
  KeyScriptSeeds(corpus / "key_script_fuzzer");
  DocsSeeds(corpus / "docs_fuzzer");
  TsrSeeds(corpus / "tsr_fuzzer");
  ContextLookupSeeds(corpus / "context_lookup_fuzzer");
  ManualSourceSeeds(corpus / "manual_source_fuzzer", argv[2]);
  DosPromptSeeds(corpus / "dos_prompt_fuzzer");
  BindSeeds(corpus / "bind_fuzzer");
  HelpSourceSeeds(corpus / "help_source_fuzzer", demo);
  DecompileSeeds(corpus / "help_decompile_fuzzer", demo);
  ProgramLoaderSeeds(corpus / "program_loader_fuzzer");
  ChildOutputSeeds(corpus / "child_output_fuzzer");
  TerminalInputSeeds(corpus / "terminal_input_fuzzer");
  return 0;
}
