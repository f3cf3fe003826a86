// Every name on a drive stays inside the folder the drive is mounted on: a
// link that leads out (to an outside path, by ".." in its target, or by an
// absolute target) is not there for any function, whichever way the host
// resolves it; links that stay inside are followed.
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <set>
#include <tuple>

#include "dos_files_fixture.hpp"
#include "pc/dos/resolve_beneath.hpp"

namespace dosfiles {
namespace {

constexpr pc::FarPtr kDta{0x0800, kBufferSeg};
constexpr uint8_t kFolders = 0x10;
const std::string kSecret = "outside the drive";

// Drive C: is root/drive; next to it, root/outside holds what no DOS call may
// reach. The links:
//   OUTFILE.TXT -> ../outside/SECRET.TXT     a file outside
//   OUTDIR      -> ../outside                a folder outside
//   ABSOLUTE.TXT -> <root>/drive/A.TXT       absolute, though it points inside
//   SUB/ESCAPE.TXT -> ../../outside/SECRET.TXT   ".." in the target leads out
//   SUB/DEEP -> ../INDIR/../..               ".." climbing above the drive
//   LOOP.TXT -> LOOP.TXT
//   INFILE.TXT -> SUB/B.TXT                  inside
//   INDIR -> SUB                             a folder inside
//   DOTS.TXT -> SUB/../A.TXT                 ".." in the target, staying inside
//   SUB/UP.TXT -> ../A.TXT                   climbing from a folder, staying inside
class ContainedDrive : public DosFiles {
 public:
  // For the table of calls.
  using DosFiles::attributes;
  using DosFiles::create;
  using DosFiles::open;
  using DosFiles::remove;
  using DosFiles::rename;

  pc::Regs findFirst(const std::string& pattern, uint8_t attributes) {
    pc::Regs r = named(pattern, 0x4E00);
    r.cx = attributes;
    files.findFirst(r, kDta);
    return r;
  }

 protected:
  ContainedDrive() {
    hostWrite("outside/SECRET.TXT", kSecret);
    hostWrite("outside/INNER/X.TXT", kSecret);
    hostWrite("drive/A.TXT", "in the root");
    hostWrite("drive/SUB/B.TXT", "in SUB");
    link("../outside/SECRET.TXT", "OUTFILE.TXT");
    link("../outside", "OUTDIR");
    link((root / "drive" / "A.TXT").string(), "ABSOLUTE.TXT");
    link("../../outside/SECRET.TXT", "SUB/ESCAPE.TXT");
    link("../INDIR/../..", "SUB/DEEP");
    link("LOOP.TXT", "LOOP.TXT");
    link("SUB/B.TXT", "INFILE.TXT");
    link("SUB", "INDIR");
    link("SUB/../A.TXT", "DOTS.TXT");
    link("../A.TXT", "SUB/UP.TXT");
    files.mount('C', root / "drive");
    outsideBefore = outsideState();
  }
  ~ContainedDrive() override { pc::resolveStepByStep(false); }

  void link(const std::string& target, const std::string& name) {
    fs::create_symlink(target, root / "drive" / name);
  }

  // Every outside file with its bytes and permissions, and the folder's names.
  std::set<std::string> outsideState() const {
    std::set<std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(root / "outside")) {
      std::string line = fs::relative(entry.path(), root).string();
      line += " " + std::to_string(static_cast<int>(fs::status(entry.path()).permissions()));
      if (entry.is_regular_file()) line += " " + hostRead(fs::relative(entry.path(), root));
      state.insert(line);
    }
    return state;
  }

  pc::Regs findNext() {
    pc::Regs r;
    r.ax = 0x4F00;
    files.findNext(r, kDta);
    return r;
  }
  std::string foundName() const {
    std::string name;
    for (uint16_t i = 0; i < 13; ++i) {
      uint8_t c = machine.memory().read8(kDta.seg, static_cast<uint16_t>(kDta.off + 0x1E + i));
      if (c == 0) break;
      name += static_cast<char>(c);
    }
    return name;
  }
  std::vector<std::string> allFound(const std::string& pattern) {
    std::vector<std::string> names;
    for (pc::Regs r = findFirst(pattern, kFolders); !r.carry; r = findNext()) names.push_back(foundName());
    return names;
  }
  // The bytes a name opens to, or "error N".
  std::string contentsOf(const std::string& name) {
    pc::Regs r = open(name, 0);
    if (r.carry) return "error " + std::to_string(r.ax);
    read(r.ax, 200);
    close(r.ax);
    return got;
  }

  std::set<std::string> outsideBefore;
};

// How the host resolves names: the kernel's openat2, or the walk one name at
// a time that stands in where the kernel has none.
enum class Resolution { Kernel, StepByStep };

struct LeadingOut {
  const char* what;
  std::function<pc::Regs(ContainedDrive&)> call;
  uint16_t error;
};

class NamesLeadingOut : public ContainedDrive,
                        public ::testing::WithParamInterface<std::tuple<LeadingOut, Resolution>> {};

TEST_P(NamesLeadingOut, AreNotThereAndLeaveTheOutsideAlone) {
  const auto& [c, resolution] = GetParam();
  pc::resolveStepByStep(resolution == Resolution::StepByStep);
  pc::Regs r = c.call(*this);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, c.error);
  EXPECT_EQ(files.openFiles(), 0);
  EXPECT_EQ(outsideState(), outsideBefore);
  EXPECT_EQ(hostRead("drive/A.TXT"), "in the root");
}

// Rename's first name must exist (2, or 3 for a folder); a new name that
// leads out is "path not found", as for create.
const LeadingOut kLeadingOut[] = {
    {"OpenFileLink", [](ContainedDrive& d) { return d.open("C:\\OUTFILE.TXT", 0); }, 2},
    {"OpenForWritingFileLink", [](ContainedDrive& d) { return d.open("C:\\OUTFILE.TXT", 2); }, 2},
    {"OpenInFolderLink", [](ContainedDrive& d) { return d.open("C:\\OUTDIR\\SECRET.TXT", 0); }, 3},
    {"OpenAbsoluteLink", [](ContainedDrive& d) { return d.open("C:\\ABSOLUTE.TXT", 0); }, 2},
    {"OpenDotDotLink", [](ContainedDrive& d) { return d.open("C:\\SUB\\ESCAPE.TXT", 1); }, 2},
    {"OpenThroughDotDotFolder", [](ContainedDrive& d) { return d.open("C:\\SUB\\DEEP\\OUTSIDE\\SECRET.TXT", 0); }, 3},
    {"OpenLinkLoop", [](ContainedDrive& d) { return d.open("C:\\LOOP.TXT", 0); }, 2},
    {"CreateFileLink", [](ContainedDrive& d) { return d.create("C:\\OUTFILE.TXT"); }, 3},
    {"CreateInFolderLink", [](ContainedDrive& d) { return d.create("C:\\OUTDIR\\NEW.TXT"); }, 3},
    {"CreateAbsoluteLink", [](ContainedDrive& d) { return d.create("C:\\ABSOLUTE.TXT"); }, 3},
    {"CreateDotDotLink", [](ContainedDrive& d) { return d.create("C:\\SUB\\ESCAPE.TXT"); }, 3},
    {"CreateLowerCaseSpelling", [](ContainedDrive& d) { return d.create("C:\\outfile.txt"); }, 3},
    {"DeleteFileLink", [](ContainedDrive& d) { return d.remove("C:\\OUTFILE.TXT"); }, 2},
    {"DeleteInFolderLink", [](ContainedDrive& d) { return d.remove("C:\\OUTDIR\\SECRET.TXT"); }, 3},
    {"DeleteDotDotLink", [](ContainedDrive& d) { return d.remove("C:\\SUB\\ESCAPE.TXT"); }, 2},
    {"GetAttributesFileLink", [](ContainedDrive& d) { return d.attributes("C:\\OUTFILE.TXT", 0); }, 2},
    {"GetAttributesFolderLink", [](ContainedDrive& d) { return d.attributes("C:\\OUTDIR", 0); }, 2},
    {"GetAttributesAbsoluteLink", [](ContainedDrive& d) { return d.attributes("C:\\ABSOLUTE.TXT", 0); }, 2},
    {"SetAttributesFileLink", [](ContainedDrive& d) { return d.attributes("C:\\OUTFILE.TXT", 1, 0x01); }, 2},
    {"SetAttributesInFolderLink", [](ContainedDrive& d) { return d.attributes("C:\\OUTDIR\\SECRET.TXT", 1, 1); }, 3},
    {"SetAttributesDotDotLink", [](ContainedDrive& d) { return d.attributes("C:\\SUB\\ESCAPE.TXT", 1, 0x01); }, 2},
    {"RenameFromFileLink", [](ContainedDrive& d) { return d.rename("C:\\OUTFILE.TXT", "C:\\MINE.TXT"); }, 2},
    {"RenameFromFolderLink", [](ContainedDrive& d) { return d.rename("C:\\OUTDIR\\SECRET.TXT", "C:\\M.TXT"); }, 3},
    {"RenameIntoFolderLink", [](ContainedDrive& d) { return d.rename("C:\\A.TXT", "C:\\OUTDIR\\A.TXT"); }, 3},
    {"RenameOntoFileLink", [](ContainedDrive& d) { return d.rename("C:\\A.TXT", "C:\\OUTFILE.TXT"); }, 3},
    {"RenameOntoDotDotLink", [](ContainedDrive& d) { return d.rename("C:\\A.TXT", "C:\\SUB\\ESCAPE.TXT"); }, 3},
    {"FindInFolderLink", [](ContainedDrive& d) { return d.findFirst("C:\\OUTDIR\\*.*", 0); }, 3},
    {"FindThroughDotDotFolder", [](ContainedDrive& d) { return d.findFirst("C:\\SUB\\DEEP\\*.*", 0); }, 3},
    {"FindFileLink", [](ContainedDrive& d) { return d.findFirst("C:\\OUTFILE.TXT", 0); }, 18},
    {"FindFolderLink", [](ContainedDrive& d) { return d.findFirst("C:\\OUTDIR", kFolders); }, 18},
    {"FindDotDotLink", [](ContainedDrive& d) { return d.findFirst("C:\\SUB\\ESCAPE.TXT", 0); }, 18},
};

INSTANTIATE_TEST_SUITE_P(Table, NamesLeadingOut,
                         ::testing::Combine(::testing::ValuesIn(kLeadingOut),
                                            ::testing::Values(Resolution::Kernel, Resolution::StepByStep)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).what) +
                                  (std::get<1>(info.param) == Resolution::Kernel ? "Kernel" : "StepByStep");
                         });

class LinksInside : public ContainedDrive, public ::testing::WithParamInterface<Resolution> {
 protected:
  void SetUp() override { pc::resolveStepByStep(GetParam() == Resolution::StepByStep); }
};

TEST_P(LinksInside, AreFollowedForReading) {
  EXPECT_EQ(contentsOf("C:\\INFILE.TXT"), "in SUB");
  EXPECT_EQ(contentsOf("C:\\DOTS.TXT"), "in the root");
  EXPECT_EQ(contentsOf("C:\\SUB\\UP.TXT"), "in the root");
  EXPECT_EQ(contentsOf("C:\\INDIR\\B.TXT"), "in SUB");
  EXPECT_EQ(contentsOf("c:\\indir\\up.txt"), "in the root");
  EXPECT_EQ(attributes("C:\\INDIR", 0).cx, 0x10);
  EXPECT_EQ(attributes("C:\\INFILE.TXT", 0).cx, 0x20);  // archive
}

TEST_P(LinksInside, AreFollowedForWritingAndChanging) {
  pc::Regs made = create("C:\\INFILE.TXT");
  ASSERT_FALSE(made.carry) << made.ax;
  write(made.ax, "written through the link");
  close(made.ax);
  EXPECT_EQ(hostRead("drive/SUB/B.TXT"), "written through the link");

  pc::Regs inFolder = create("C:\\INDIR\\NEW.TXT");
  ASSERT_FALSE(inFolder.carry) << inFolder.ax;
  close(inFolder.ax);
  EXPECT_TRUE(fs::exists(root / "drive/SUB/NEW.TXT"));

  EXPECT_FALSE(attributes("C:\\DOTS.TXT", 1, 0x01).carry);
  EXPECT_EQ(attributes("C:\\A.TXT", 0).cx, 0x21);  // read-only, archive
  EXPECT_FALSE(attributes("C:\\DOTS.TXT", 1, 0x00).carry);

  EXPECT_FALSE(rename("C:\\INDIR\\NEW.TXT", "C:\\MOVED.TXT").carry);
  EXPECT_TRUE(fs::exists(root / "drive/MOVED.TXT"));
  EXPECT_EQ(outsideState(), outsideBefore);
}

// Deleting a link removes the link, not the file it leads to.
TEST_P(LinksInside, DeleteRemovesTheLinkItself) {
  EXPECT_FALSE(remove("C:\\INFILE.TXT").carry);
  EXPECT_FALSE(fs::is_symlink(root / "drive/INFILE.TXT"));
  EXPECT_EQ(hostRead("drive/SUB/B.TXT"), "in SUB");
}

TEST_P(LinksInside, AreListedAndLinksLeadingOutAreNot) {
  EXPECT_EQ(allFound("C:\\*.*"), (std::vector<std::string>{"A.TXT", "DOTS.TXT", "INDIR", "INFILE.TXT", "SUB"}));
  EXPECT_EQ(allFound("C:\\SUB\\*.*"), (std::vector<std::string>{".", "..", "B.TXT", "UP.TXT"}));
  EXPECT_EQ(allFound("C:\\INDIR\\*.*"), (std::vector<std::string>{".", "..", "B.TXT", "UP.TXT"}));
  EXPECT_EQ(allFound("C:\\INDIR\\..\\*.TXT"), (std::vector<std::string>{"A.TXT", "DOTS.TXT", "INFILE.TXT"}));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, LinksInside, ::testing::Values(Resolution::Kernel, Resolution::StepByStep),
                         [](const auto& info) { return info.param == Resolution::Kernel ? "Kernel" : "StepByStep"; });

// A search goes on in the folder it began in: when the host puts a link to
// the outside in that folder's place, the rest of the search finds nothing.
TEST_F(ContainedDrive, AFolderSwappedForALinkDuringASearchShowsNothingOutside) {
  hostWrite("drive/SUB/C.TXT", "c");
  ASSERT_FALSE(findFirst("C:\\SUB\\*.TXT", 0).carry);
  EXPECT_EQ(foundName(), "B.TXT");
  fs::rename(root / "drive/SUB", root / "drive/SUB.OLD");
  fs::create_symlink("../outside/INNER", root / "drive/SUB");
  for (pc::Regs r = findNext(); !r.carry; r = findNext()) EXPECT_NE(foundName(), "X.TXT");
}

// A handle stays on the file it opened, wherever its name goes afterwards.
TEST_F(ContainedDrive, AnOpenFileStaysTheFileItWas) {
  pc::Regs r = open("C:\\SUB\\B.TXT", 2);
  ASSERT_FALSE(r.carry);
  fs::rename(root / "drive/SUB", root / "drive/SUB.OLD");
  fs::create_symlink("../outside", root / "drive/SUB");
  write(r.ax, "still");
  close(r.ax);
  EXPECT_EQ(hostRead("drive/SUB.OLD/B.TXT"), "stillB");
  EXPECT_EQ(outsideState(), outsideBefore);
}

// A pipe where a file was expected is refused at once, never waited on.
TEST_F(ContainedDrive, APipeIsNotAFileAndNeverHoldsUpTheMachine) {
  ASSERT_EQ(::mkfifo((root / "drive/PIPE").c_str(), 0666), 0);
  for (uint8_t mode : {0, 1, 2}) EXPECT_EQ(open("C:\\PIPE", mode).ax, 5) << int(mode);
  EXPECT_EQ(create("C:\\PIPE").ax, 5);
  EXPECT_EQ(allFound("C:\\PIPE"), std::vector<std::string>{});
}

// The two ways of resolving agree on every kind of path.
TEST_F(ContainedDrive, KernelAndStepByStepResolutionAgree) {
  pc::Descriptor folder(::open((root / "drive").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(folder.valid());
  const std::vector<std::pair<std::string, int>> cases{
      {"A.TXT", 0},
      {"", 0},
      {"SUB/UP.TXT", 0},
      {"INDIR/../A.TXT", 0},
      {"DOTS.TXT", 0},
      {"SUB/../SUB/B.TXT", 0},
      {"OUTFILE.TXT", EXDEV},
      {"OUTDIR/SECRET.TXT", EXDEV},
      {"ABSOLUTE.TXT", EXDEV},
      {"SUB/ESCAPE.TXT", EXDEV},
      {"SUB/DEEP", EXDEV},
      {"..", EXDEV},
      {"SUB/../../drive/A.TXT", EXDEV},
      {(root / "drive/A.TXT").string(), EXDEV},
      {"LOOP.TXT", ELOOP},
      {"NONE.TXT", ENOENT},
      {"A.TXT/X", ENOTDIR},
  };
  for (const auto& [path, expected] : cases) {
    for (int flags : {O_RDONLY, O_PATH}) {
      pc::Descriptor byKernel;
      pc::Descriptor byWalk;
      EXPECT_EQ(pc::openBeneath(folder.get(), path, flags, 0, byKernel), expected) << path;
      EXPECT_EQ(pc::openBeneathStepByStep(folder.get(), path, flags, 0, byWalk), expected) << path;
      struct stat a {}, b {};
      if (expected == 0 && byKernel.valid() && byWalk.valid()) {
        ::fstat(byKernel.get(), &a);
        ::fstat(byWalk.get(), &b);
        EXPECT_EQ(a.st_ino, b.st_ino) << path;
      }
    }
  }
}

}  // namespace
}  // namespace dosfiles
