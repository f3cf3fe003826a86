// Start-up: install, report an installed copy, or remove it.
#include "programs/tsr/resident_viewer.hpp"

#include <span>

#include "screen/program.hpp"

namespace tsr {

namespace {

constexpr const char* kVersion = "  Version 1.00  (/B = Mono  /U = Uninstall)";
constexpr const char* kMakersNotice = "Written by the Tarvix developers; free to use and to pass on.";
constexpr const char* kBadHelpData = "No usable help data in this program file - not installed";
constexpr int16_t kRemoved = -1;

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

ResidentViewer::ResidentViewer(const ResidentBuild& build, std::string nameField)
    : build_(build), nameField_(std::move(nameField)) {}

// Prepares everything the pop-up will use, then removes, reports or installs. The kit, files, core
// and help path are members because PopUp needs them after main has done its work. The outcome is
// left in outcome_; the return value is 0 in each case.
int ResidentViewer::main(pc::Machine& machine, const pc::ProcessInfo& process) {
  resident::ResidentEngine engine(machine, process);
  engine.StartUp();
  machine_ = &machine;
  process_ = process;
  // Trimmed for messages only; the resident id keeps the padded width.
  title_ = WithoutTrailingBlanks(PaddedTitle(build_));
  std::string tail = screen::UpperCommandTail(machine, process.psp);
  bool remove = screen::HasOption(tail, "/U");

  kit_ = std::make_unique<screen::Kit>(machine, process.dataSeg);
  // Either /B or a monochrome monitor is enough to select the monochrome colours.
  bool mono = screen::HasOption(tail, "/B") || screen::isMonochrome(kit_->DetectMonitor());
  helpPath_ = HelpPathFrom(screen::GetProgramPath(machine, process.psp), nameField_, screen::CurrentDrive(machine));
  residentId_ = ResidentIdFor(build_, helpPath_);

  // The viewer's storage exists before the program goes resident and stays with it.
  state_.savedScreen.assign(static_cast<size_t>(viewer::kScreenRows * viewer::kScreenColumns), 0);
  state_.overrides = mono ? viewer::kMonochromeColours : viewer::kOwnColours;
  files_ = std::make_unique<helpfile::DosFiles>(
      machine, helpfile::FileArea{{kTransferAt, process.dataSeg}, kTransferSize, {kCriticalHandlerAt, process.codeSeg}});
  core_ = std::make_unique<viewer::ViewerCore>(*kit_, build_.core);

  // No file stays open: the pop-up opens the help data again each time.
  BoundHelp help = OpenBoundHelp(*files_, helpPath_);
  // The error is passed on but does not end the start-up, since /U must work without usable help
  // data.
  if (help.error != 0) engine.SetLastError(static_cast<uint16_t>(help.error));
  helpFileError_ = help.error;
  helpHasTrailer_ = help.bound;
  if (help.handle != -1) {
    int16_t ignored = 0;
    files_->close(help.handle, ignored);
  }

  // Zero means no copy is resident. The id contains the help path, so a copy started from another
  // path is not found here.
  uint16_t residentCopy = engine.FindResidentCopy(residentId_);
  if (remove) {
    Remove(engine, residentCopy);
  } else if (residentCopy != 0) {
    outcome_ = StartUpOutcome::AlreadyInstalled;
    WriteLine(title_ + " already installed");
    WriteLine(ActivationMessage(help.trailer));
  } else {
    Install(engine, help);
  }
  return 0;
}

void ResidentViewer::Install(resident::ResidentEngine& engine, const BoundHelp& help) {
  WriteLine(title_ + kVersion);
  WriteLine(kMakersNotice);
  // Checked before anything is armed, so a file without good help data leaves nothing resident.
  if (!help.good) {
    outcome_ = StartUpOutcome::NoUsableHelpData;
    WriteLine(kBadHelpData);
    Bell();
    return;
  }
  WriteLine(ActivationMessage(help.trailer));
  outcome_ = StartUpOutcome::Installed;
  // Comes before going resident because SaveMouseState and PrepareMouse rely on the mouse set up
  // here.
  if (build_.core.mouse) kit_->MouseInit();
  // The engine is captured by value because main's engine is a local variable; mutable lets PopUp
  // take that copy by non-const reference. this is captured as a pointer, so the viewer must live
  // as long as the pop-up is armed. The pop-up is armed before StayResident, with the same id that
  // FindResidentCopy looks for.
  engine.ArmPopUp(help.trailer.hotKey, residentId_, [this, engine]() mutable { PopUp(engine); });
  engine.StayResident(residentId_);
}

void ResidentViewer::Remove(resident::ResidentEngine& engine, uint16_t residentCopy) {
  if (residentCopy == 0) {
    outcome_ = StartUpOutcome::NothingToRemove;
    return;
  }
  // Any result other than kRemoved is reported as a failure to remove.
  if (engine.RemoveResidentCopy(residentCopy, residentId_) == kRemoved) {
    outcome_ = StartUpOutcome::Removed;
    WriteLine(title_ + " uninstalled.");
  } else {
    outcome_ = StartUpOutcome::NotRemoved;
    WriteLine("Unable to de-install " + title_);
  }
}

void ResidentViewer::WriteLine(std::string_view text) {
  screen::WriteStandardOutputLine(*machine_, {kMessageAt, process_.dataSeg}, kMessageCapacity, text);
}

// Character 7 through the BIOS teletype function.
void ResidentViewer::Bell() {
  pc::Regs r;
  r.ax = 0x0E07;
  r.bx = 0;
  machine_->interrupt(0x10, r);
}

}  // namespace tsr
