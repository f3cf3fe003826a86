// Binding help files into viewer programs: the bound copy read back, and
// every refusal leaving nothing written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "helpfile/little_endian.hpp"
#include "programs/kinds/kinds.hpp"
#include "tests/tools/tool_fixture.hpp"
#include "helpfile/help_data_reading.hpp"
#include "helpfile/source/help_source_parser.hpp"
#include "helpfile/source/shown_screens.hpp"
#include "tests/support/shell_command.hpp"

namespace txtest {
namespace {

using helpfile::BindTrailer;
using kinds::ProgramKind;

// Two screens that link to each other give the bound copy several positions to move. The escaped
// bytes are two double horizontal lines in UTF-8, so a character outside ASCII goes through
// compiling and binding as well.
constexpr const char* kSource =
    "WINDOW 2 2 40 4\nBOX -1\nCOLORS 31 27 30\n"
    "SCREEN MENU\nTEXT\n [Help>HELP] and [more>HELP]\nEND\n"
    "SCREEN HELP\nAUTOLINK ON\nTEXT\n\xE2\x95\x90\xE2\x95\x90 back to [the menu>MENU]\nEND\n";

class Txbind : public ToolTest {
 protected:
  // Compiling leaves in.txh and out.hlp in the folder beside the two viewers, and tests that list
  // the folder count on exactly these four files. The odd mode 0751 is set so that a test can tell
  // a copied mode from a default one.
  void SetUp() override {
    help_ = compiled(kSource);
    writeBytes("txtsrm.exe", ViewerBytes<ProgramKind::kTxTsrM>());
    writeBytes("txexem.exe", ViewerBytes<ProgramKind::kTxExeM>());
    ::chmod(path("txtsrm.exe").c_str(), 0751);
  }
  // HELPFILE is always the out.hlp that SetUp compiled. Options go behind the three file names and
  // are passed as they stand, without the folder in front.
  std::vector<std::string> bind(const std::string& viewer, const std::string& output,
                                std::vector<std::string> options = {}) {
    std::vector<std::string> args = {path(viewer), path("out.hlp"), path(output)};
    args.insert(args.end(), options.begin(), options.end());
    return args;
  }
  // The trailer is the last kSize bytes of a bound file. A span's last() needs at least that many
  // bytes, so callers first assert that the binding succeeded.
  static BindTrailer TrailerOf(const std::vector<uint8_t>& file) {
    return BindTrailer::decode(std::span<const uint8_t>(file).last<BindTrailer::kSize>());
  }
  // The whole field is returned, padding included; callers cut or trim it as they need.
  static std::string HotKeyName(const BindTrailer& t) { return std::string(t.hotKeyName.begin(), t.hotKeyName.end()); }

  std::vector<uint8_t> help_;
};

TEST_F(Txbind, BoundCopyReadsBackAsTheSameScreens) {
  ToolRun run = txbind(bind("txtsrm.exe", "demohlp", {"--hot-key", "063B", "--hot-key-name", "Ctrl-LeftShift-F1"}));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<uint8_t> viewer = bytes("txtsrm.exe"), bound = bytes("demohlp");
  // The copy is the viewer, the help file and the trailer with nothing between them. This is an
  // ASSERT because the comparisons below read the copy over the viewer's full length.
  ASSERT_EQ(bound.size(), viewer.size() + help_.size() + BindTrailer::kSize);

  // The program, unchanged but for its name field.
  std::vector<uint8_t> expected = viewer;
  std::string field = "DEMOHLP     ";
  // The block starts at offset 100 in these viewers, and the name field lies kNameFieldOffset
  // further on.
  std::copy(field.begin(), field.end(), expected.begin() + 100 + helpfile::kNameFieldOffset);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bound.begin()));

  BindTrailer trailer = TrailerOf(bound);
  EXPECT_TRUE(trailer.isTrailer());
  // The viewer is 300 bytes long, so the help header must be at position 300.
  EXPECT_EQ(trailer.headerPos, viewer.size());
  EXPECT_EQ(trailer.hotKey, 0x063B);
  // The name takes 17 of the field's 43 characters, and the other 26 must be blanks.
  EXPECT_EQ(HotKeyName(trailer), "Ctrl-LeftShift-F1" + std::string(43 - 17, ' '));
  EXPECT_EQ(bound.back(), 0x1A);

  // Every position moved by the program's length; screen 1 right behind the header.
  helpfile::HelpSource original, back;
  // The second argument says where the header lies: 0 in a plain help file, the viewer's length in
  // the bound copy.
  ASSERT_EQ(helpfile::ReadHelpSource(help_, 0, original), "");
  ASSERT_EQ(helpfile::ReadHelpSource(bound, trailer.headerPos, back), "");
  // What the screens show is compared, because the stored positions differ between the two files
  // by design.
  EXPECT_EQ(helpsource::ShownScreens(back), helpsource::ShownScreens(original));
  auto header = helpfile::FileHeader::decode(std::span<const uint8_t>(bound).subspan(viewer.size()).first<66>());
  // Positions count from the start of the whole file. The header is 66 bytes long, so behind a
  // 300-byte viewer screen 1 is at 366.
  EXPECT_EQ(helpfile::Read32(bound, header.screenEntryPos(1)), viewer.size() + 66);
  // Offset 54 of the plain help file holds the name index position before the move. Binding must
  // add the viewer's length to it.
  EXPECT_EQ(header.nameIndexPos, helpfile::Read32(help_, 54) + viewer.size());

  struct stat info {};
  ASSERT_EQ(::stat(path("demohlp").c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type, which stat reports in the same
  // number. The copy must have the viewer's mode 0751, or it might not be runnable.
  EXPECT_EQ(info.st_mode & 07777, 0751u);
}

TEST_F(Txbind, ResidentViewersGetTheDefaultHotKeyAndStandAloneOnesTheBanner) {
  ASSERT_EQ(txbind(bind("txtsrm.exe", "tsr.exe")).status, 0);
  BindTrailer resident = TrailerOf(bytes("tsr.exe"));
  // No hot key was given, so the value and its name are the binder's defaults.
  EXPECT_EQ(resident.hotKey, 0x063B);
  EXPECT_EQ(HotKeyName(resident).substr(0, 18), "Ctrl-LeftShift-F1 ");

  ASSERT_EQ(txbind(bind("txexem.exe", "txlib.exe")).status, 0);
  BindTrailer standAlone = TrailerOf(bytes("txlib.exe"));
  EXPECT_EQ(standAlone.hotKey, 0);
  // A stand-alone viewer has no hot key, so its hot key is 0 and the name field holds the first
  // bytes of the help file instead. The comparison runs over the field's full length.
  EXPECT_TRUE(std::equal(standAlone.hotKeyName.begin(), standAlone.hotKeyName.end(), help_.begin()));
  helpfile::ProgramIdentity identity;
  ASSERT_EQ(helpfile::FindProgramIdentity(bytes("txlib.exe"), identity), helpfile::kIdentityFound);
  EXPECT_EQ(identity.nameField, "TXLIB.EXE   ");
  EXPECT_EQ(kinds::KindOf(identity), ProgramKind::kTxExeM);
}

TEST_F(Txbind, AnOutputWithALongLinuxNameIsNamedByItsAlias) {
  ASSERT_EQ(txbind(bind("txexem.exe", "my-library-help")).status, 0);
  helpfile::ProgramIdentity identity;
  ASSERT_EQ(helpfile::FindProgramIdentity(bytes("my-library-help"), identity), helpfile::kIdentityFound);
  // The base is longer than eight characters, so six of them and "~1" remain. Without an
  // extension, four blanks fill the field to 12.
  EXPECT_EQ(identity.nameField, "MY-LIB~1    ");
}

TEST_F(Txbind, ReplacesAnEarlierOutput) {
  writeText("demohlp", "an earlier output");
  ASSERT_EQ(txbind(bind("txtsrm.exe", "demohlp", {"--hot-key", "0x083B", "--hot-key-name", "Alt-F1"})).status, 0);
  EXPECT_EQ(TrailerOf(bytes("demohlp")).hotKey, 0x083B);
  // The list is sorted and compared in full, so a temporary file left behind by the replacement
  // would fail the test just as a missing output would.
  EXPECT_EQ(files(), (std::vector<std::string>{"demohlp", "in.txh", "out.hlp", "txexem.exe", "txtsrm.exe"}));
}

// A hot key by name: shift words before a key as key scripts name it, or a
// letter or digit, in any case; Shift is the left one.
TEST_F(Txbind, TakesAHotKeyByName) {
  // The high byte holds the shift keys and the low byte the scan code. From the cases, right Shift
  // is 01h, left Shift 02h, Ctrl 04h and Alt 08h, and they add up: Ctrl-RightShift-K is 04h + 01h
  // = 05h before K's 25h, giving 0525h.
  const std::pair<const char*, uint16_t> cases[] = {
      {"F1", 0x003B}, {"Alt-F2", 0x083C}, {"Ctrl-Shift-F1", 0x063B}, {"ctrl-leftshift-f1", 0x063B},
      {"Ctrl-RightShift-K", 0x0525}, {"Alt-7", 0x0808}, {"Ctrl-Up", 0x0448}};
  for (const auto& [key, value] : cases) {
    ASSERT_EQ(txbind(bind("txtsrm.exe", "demohlp", {"--hot-key", key})).status, 0) << key;
    EXPECT_EQ(TrailerOf(bytes("demohlp")).hotKey, value) << key;
  }
  // The check reads what the last pass of the loop left in demohlp, so Ctrl-Up must stay the last
  // case. Binding the reference to a member of the returned trailer keeps that whole temporary
  // alive until the end of the test.
  const auto& field = TrailerOf(bytes("demohlp")).hotKeyName;
  EXPECT_EQ(std::string(field.begin(), field.begin() + 7), "Ctrl-Up") << "a name the binder has no words of is kept";
}

// The name a resident viewer shows is made from the hot key when only it is given.
TEST_F(Txbind, NamesAHotKeyGivenAlone) {
  // The reverse of the table above: 0420h splits into 04h for Ctrl and 20h for D. The "0x" in
  // front is optional.
  const std::pair<const char*, const char*> cases[] = {
      {"083C", "Alt-F2"}, {"063B", "Ctrl-LeftShift-F1"}, {"0x0420", "Ctrl-D"}, {"0158", "RightShift-F12"}};
  for (const auto& [key, name] : cases) {
    ASSERT_EQ(txbind(bind("txtsrm.exe", "demohlp", {"--hot-key", key})).status, 0) << key;
    const auto& field = TrailerOf(bytes("demohlp")).hotKeyName;
    std::string shown(field.begin(), field.end());
    // The padding is cut off before comparing. For a field of blanks alone, find_last_not_of gives
    // npos, and adding 1 wraps to 0, so the result is an empty string and the comparison simply
    // fails.
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), name) << key;
  }
}

// A strip takes from a bound copy everything behind the program: its help
// data and trailer. Bound into again, it gives what the viewer as delivered
// gives, and txbind says in one line what it found; the delivered viewer
// brings no such line.
TEST_F(Txbind, BindsIntoAStrippedCopyAsIntoTheViewerAndSaysSo) {
  ASSERT_EQ(txbind(bind("txexem.exe", "bound.exe")).status, 0);
  std::vector<uint8_t> stripped = bytes("bound.exe");
  // Cutting the bound copy back to the viewer's length drops help data and trailer but leaves
  // BOUND.EXE in the name field, and that is how the binder can tell it from a delivered viewer.
  stripped.resize(bytes("txexem.exe").size());
  writeBytes("stripped.exe", stripped);

  ToolRun fromDelivered = txbind(bind("txexem.exe", "again.exe"));
  ASSERT_EQ(fromDelivered.status, 0) << fromDelivered.err;
  EXPECT_EQ(fromDelivered.err, "");
  std::vector<uint8_t> expected = bytes("again.exe");
  // Both bindings must write to the same name, because the name field is made from it and the
  // bytes could not match otherwise. Removing the first result makes sure the comparison sees what
  // the second binding wrote.
  std::filesystem::remove(path("again.exe"));

  ToolRun fromStripped = txbind(bind("stripped.exe", "again.exe"));
  ASSERT_EQ(fromStripped.status, 0) << fromStripped.err;
  EXPECT_EQ(bytes("again.exe"), expected);
  EXPECT_EQ(fromStripped.err, "txbind: " + path("stripped.exe") +
                                  ": VIEWER is TXEXEM bound as BOUND.EXE, whose help data was removed (strip takes "
                                  "it): bound into it as into TXEXEM as delivered\n");
}

// The same with a real bound program, stripped by strip(1): the new copy
// runs and shows its help.
TEST_F(Txbind, AStrippedTxlibBoundAgainShowsItsHelp) {
  ASSERT_EQ(txhc({TX_DEMO_SOURCE, path("tarvix.hlp")}).status, 0);
  // The copy is called mylib, but the message expected below says TXLIB: the name comes from the
  // field inside the program, not from the file's name.
  std::filesystem::copy_file(std::string(TX_BIN_DIR) + "/txlib", path("mylib"));
  // The strip command works on the copy in place, so the built program in TX_BIN_DIR stays as it
  // was.
  ASSERT_EQ(std::system(("strip '" + path("mylib") + "'").c_str()), 0);
  ToolRun run = txbind({path("mylib"), path("tarvix.hlp"), path("newlib")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "txbind: " + path("mylib") +
                         ": VIEWER is TXEXEM bound as TXLIB, whose help data was removed (strip takes it): bound "
                         "into it as into TXEXEM as delivered\n");
  // Standard error is joined to the output, so the search for "error" below covers the viewer's
  // messages too.
  txtest::ShellRun ran = txtest::RunShell("cd '" + folder_.path().string() + "' && ./newlib --keys Esc --dump - 2>&1");
  const std::string& out = ran.output;
  EXPECT_EQ(ran.status, 0) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  EXPECT_NE(out.find("Tarvix! EXE (M)Viewer"), std::string::npos) << out;
}

// One row of the refusal table: what labels a failed check, and message is a part of the text
// expected on standard error, not the whole of it.
struct Refusal {
  const char* what;
  std::vector<std::string> files;    // within the folder
  std::vector<std::string> options;  // as they stand
  const char* message;
};

class TxbindRefuses : public Txbind, public ::testing::WithParamInterface<Refusal> {
 protected:
  // The base SetUp must run first, since the files made here are built from its help_ and
  // txexem.exe.
  void SetUp() override {
    Txbind::SetUp();
    writeBytes("txdocs.exe", ViewerBytes<ProgramKind::kTxDocs>());
    writeBytes("txsave.exe", ViewerBytes<ProgramKind::kTxSave>());
    std::filesystem::create_directory(path("folder"));
    // Two resident viewers end to end give a file with two identity blocks, which the binder must
    // not choose between.
    std::vector<uint8_t> twice = ViewerBytes<ProgramKind::kTxTsr>();
    std::vector<uint8_t> again = ViewerBytes<ProgramKind::kTxTsr>();
    twice.insert(twice.end(), again.begin(), again.end());
    writeBytes("twice.exe", twice);
    writeBytes("plain.exe", std::vector<uint8_t>(500, 0x90));
    ASSERT_EQ(txbind(bind("txexem.exe", "bound.exe")).status, 0);
    std::vector<uint8_t> stripped = bytes("bound.exe");
    // Cut to the viewer's length, the copy keeps the name BOUND.EXE without its help data, which
    // the message for this case must report.
    stripped.resize(bytes("txexem.exe").size());
    writeBytes("stripped.exe", stripped);
    // A whole, valid help file with an empty trailer behind it: the trailer is the only reason to
    // refuse it.
    std::vector<uint8_t> trailing = help_;
    auto trailer = BindTrailer{}.encode();
    trailing.insert(trailing.end(), trailer.begin(), trailer.end());
    writeBytes("trailer.hlp", trailing);
    // A hundred bytes reach well past offset 48, where the binder looks for a help file's mark, so
    // the text is refused for what it holds and not for being short.
    writeText("text.hlp", std::string(100, 'x'));
    writeText("existing.exe", "keep me");
  }
};

TEST_P(TxbindRefuses, WithAClearMessageAndNothingWritten) {
  const Refusal& r = GetParam();
  std::vector<std::string> args;
  for (const std::string& name : r.files) args.push_back(path(name));
  args.insert(args.end(), r.options.begin(), r.options.end());
  // The folder is listed after SetUp has made all its files, so any difference afterwards comes
  // from the binder.
  std::vector<std::string> before = files();
  std::vector<uint8_t> existing = bytes("existing.exe");
  ToolRun run = txbind(args);
  EXPECT_NE(run.status, 0) << r.what;
  EXPECT_NE(run.err.find(r.message), std::string::npos) << r.what << ": " << run.err;
  // The list holds names only, so it would miss an output that was overwritten. The comparison of
  // existing.exe below covers that.
  EXPECT_EQ(files(), before) << r.what;
  EXPECT_EQ(bytes("existing.exe"), existing) << r.what;
}

// Files stand in the order VIEWER, HELPFILE, OUTPUT. Most rows name existing.exe as the output, so
// a refusal that came too late would damage it. Each row should have one fault only, or another
// refusal could come first: 0600 has shift keys but scan code 0, 0654 has a scan code without a
// name, and the long name has 56 characters where 43 fit.
const Refusal kRefusals[] = {
    {"help file is not a help file", {"txexem.exe", "text.hlp", "existing.exe"}, {}, "HELPFILE is not a help file"},
    {"help file is a bound program", {"txexem.exe", "bound.exe", "existing.exe"}, {}, "HELPFILE is not a help file"},
    {"help file is a bound program, named", {"txexem.exe", "bound.exe", "existing.exe"}, {},
     "HELPFILE is not a help file but TXEXEM bound as BOUND.EXE: bind the help file it was made from (txhc "
     "--decompile gives its source back)"},
    {"help file is a stripped bound copy", {"txexem.exe", "stripped.exe", "existing.exe"}, {},
     "stripped.exe: HELPFILE is not a help file but TXEXEM bound as BOUND.EXE, whose help data was removed (strip "
     "takes it): bind the help file it was made from"},
    {"help file is a viewer", {"txexem.exe", "txtsrm.exe", "existing.exe"}, {},
     "HELPFILE is not a help file but the program TXTSRM (it has no FCFDh at offset 48)"},
    {"help file ends with a trailer", {"txexem.exe", "trailer.hlp", "existing.exe"}, {}, "ends with a bind trailer"},
    {"program without identity", {"plain.exe", "out.hlp", "existing.exe"}, {}, "VIEWER is not a viewer program"},
    {"identity twice", {"twice.exe", "out.hlp", "existing.exe"}, {}, "more than once"},
    {"manual viewer", {"txdocs.exe", "out.hlp", "existing.exe"}, {}, "which shows a manual"},
    {"capture program", {"txsave.exe", "out.hlp", "existing.exe"}, {}, "VIEWER is TXSAVE, which is not a viewer"},
    {"viewer is a folder", {"folder", "out.hlp", "existing.exe"}, {}, "folder: not a regular file"},
    {"help file is a folder", {"txexem.exe", "folder", "existing.exe"}, {}, "folder: not a regular file"},
    {"viewer already bound", {"bound.exe", "out.hlp", "existing.exe"}, {}, "a bound copy already"},
    {"output is the viewer", {"txexem.exe", "out.hlp", "txexem.exe"}, {}, "is an input"},
    {"output is the help file", {"txexem.exe", "out.hlp", "out.hlp"}, {}, "is an input"},
    {"hot key for a stand-alone viewer",
     {"txexem.exe", "out.hlp", "existing.exe"}, {"--hot-key", "063B", "--hot-key-name", "Ctrl-F1"},
     "which has no hot key"},
    {"hot key without a name it could be given", {"txtsrm.exe", "out.hlp", "existing.exe"}, {"--hot-key", "0654"},
     "has a scan code without a name here: give --hot-key-name too"},
    {"name without a hot key", {"txtsrm.exe", "out.hlp", "existing.exe"}, {"--hot-key-name", "F1"},
     "give --hot-key with --hot-key-name"},
    {"help source for a help file", {"txexem.exe", "in.txh", "existing.exe"}, {},
     "in.txh: HELPFILE is not a help file but help source: compile it with txhc first"},
    {"hot key not hex", {"txtsrm.exe", "out.hlp", "existing.exe"}, {"--hot-key", "F1X", "--hot-key-name", "F1"},
     "is not a hot key"},
    {"hot key name unknown", {"txtsrm.exe", "out.hlp", "existing.exe"}, {"--hot-key", "Hyper-F1"},
     "--hot-key Hyper-F1 is not a hot key: a key name is shift words (Ctrl-, Alt-, Shift-, LeftShift-, "
     "RightShift-; Shift is the left one) before a key: Esc Enter Tab Space Bksp Up Down Left Right PgUp PgDn "
     "Home End Ins Del F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 PrtSc, a letter or a digit"},
    {"hot key of shift words alone", {"txtsrm.exe", "out.hlp", "existing.exe"}, {"--hot-key", "Ctrl-Alt"},
     "is not a hot key"},
    {"hot key without a scan code",
     {"txtsrm.exe", "out.hlp", "existing.exe"}, {"--hot-key", "0600", "--hot-key-name", "Ctrl"}, "is not a hot key"},
    {"hot key name too long",
     {"txtsrm.exe", "out.hlp", "existing.exe"}, {"--hot-key", "3B", "--hot-key-name", "A name of more than forty-three characters, far too long"},
     "longer than 43 characters"},
    {"missing viewer", {"none.exe", "out.hlp", "existing.exe"}, {}, "none.exe: cannot open"},
    {"too few files", {"txexem.exe", "out.hlp"}, {}, "give VIEWER, HELPFILE and OUTPUT"},
};

// Each row becomes a test of its own with a fresh folder and its own SetUp, so a row can be added
// without affecting the others.
INSTANTIATE_TEST_SUITE_P(EveryCase, TxbindRefuses, ::testing::ValuesIn(kRefusals));

TEST_F(Txbind, DocumentsItsCommandLine) {
  ToolRun run = txbind({"--help"});
  EXPECT_EQ(run.status, 0);
  // Asking for help is a success, so the usage goes to standard output with status 0, unlike the
  // refusals, which write to standard error.
  EXPECT_NE(run.out.find("Usage: txbind VIEWER HELPFILE OUTPUT [--hot-key KEY] [--hot-key-name TEXT]"),
            std::string::npos);
}

}  // namespace
}  // namespace txtest
