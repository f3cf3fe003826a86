/*
 * Boots a machine for each input, gives it an emptied host folder as drive C: and plays one key
 * script into the program it runs. The folder belongs to the process and is emptied by the FuzzPc
 * constructor, so files are written after construction and a second object would clear those of
 * the first.
 */
#include "fuzz/support/fuzz_pc.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pc/dos/dos.hpp"
#include "pc/script/keyscript.hpp"

namespace txfuzz {

namespace {

// One folder per fuzzing process, in memory when the system has such a
// place, emptied before every input and removed when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tarvix-fuzz-XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so pattern must be writable and is the
    // folder's path afterwards.
    if (!mkdtemp(pattern.data())) {
      std::perror("tarvix fuzz: no scratch folder");
      abort();
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& emptied() {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      // An entry may have lost its owner's rights during the last input, and a folder can't be
      // emptied without them.
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add);
      std::filesystem::remove_all(entry.path());
    }
    return path_;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

ScratchFolder& Scratch() {
  static ScratchFolder folder;
  return folder;
}

}  // namespace

FuzzPc::FuzzPc(const pc::MachineConfig& config) : machine_(pc::boot(config)) {
  machine_->dos().mount('C', Scratch().emptied());
  machine_->dos().setDefaultDrive('C');
}

void FuzzPc::writeFile(const std::string& name, std::span<const uint8_t> bytes) {
  std::ofstream out(Scratch().path() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "tarvix fuzz: cannot write %s\n", name.c_str());
    abort();
  }
}

bool FuzzPc::run(std::shared_ptr<pc::Program> program, const std::string& dosPath, const std::string& tail,
                 const std::string& script) {
  pc::KeyScript steps;
  // Scripts come from the target's own code, so one that doesn't parse is a mistake there and not
  // a finding about the input.
  std::string error = pc::parseKeyScript(script, steps);
  if (!error.empty()) {
    std::fprintf(stderr, "tarvix fuzz: the target made a bad script: %s\n%s\n", error.c_str(), script.c_str());
    abort();
  }
  // A further run replaces the source; the machine gets the new pointer before it can poll again.
  source_ = std::make_unique<pc::ScriptSource>(std::move(steps));
  machine_->setInputSource(source_.get());
  // Only a used-up script is an expected end; other exceptions pass on to the caller.
  try {
    machine_->dos().run(std::move(program), dosPath, tail);
  } catch (const pc::ScriptExhausted&) {
    return false;
  }
  return true;
}

}  // namespace txfuzz
