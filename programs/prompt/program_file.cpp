#include "programs/prompt/program_file.hpp"

#include <vector>

#include "helpfile/program_identity.hpp"
#include "pc/dos/executable.hpp"
#include "programs/prompt/command_line.hpp"

namespace prompt {

namespace {

constexpr char kExecutablesDrive = 'T';

// The folder a name without a root is read from: its drive's current folder,
// "C:\SUB\" (or "C:\" at the root).
std::string FolderOf(DosServices& dos, char letter) {
  std::string folder;
  if (dos.currentFolder(letter, folder) != 0) return std::string(1, letter) + ":\\";
  return folder.ends_with("\\") ? folder : folder + "\\";
}

// The places a command word may name, in the order they are tried. A word
// with a drive or folder names one place; without, the current folder, the
// folders of the search path and drive T:. A word without an extension may
// be the name with .EXE, .COM or .BAT.
std::vector<std::string> Candidates(DosServices& dos, const std::string& word,
                                    const std::vector<std::string>& searchPath) {
  char currentDrive = dos.currentDrive();
  std::vector<std::string> folders;
  std::string name = word;
  char letter = currentDrive;
  if (name.size() >= 2 && name[1] == ':') {
    letter = name[0];
    name = name.substr(2);
  }
  bool fromRoot = !name.empty() && name.front() == '\\';
  if (fromRoot) name.erase(0, 1);
  folders.push_back(fromRoot ? std::string(1, letter) + ":\\" : FolderOf(dos, letter));
  bool bare = letter == currentDrive && word.find_first_of(":\\") == std::string::npos;
  if (bare) folders.insert(folders.end(), searchPath.begin(), searchPath.end());
  if (bare && currentDrive != kExecutablesDrive) folders.push_back(std::string(1, kExecutablesDrive) + ":\\");
  size_t lastPart = name.find_last_of('\\');
  bool hasExtension = name.find('.', lastPart == std::string::npos ? 0 : lastPart) != std::string::npos;
  std::vector<std::string> extensions{""};
  if (!hasExtension) extensions = {"", ".EXE", ".COM", ".BAT"};
  std::vector<std::string> paths;
  for (const std::string& folder : folders) {
    for (const std::string& extension : extensions) paths.push_back(folder + name + extension);
  }
  return paths;
}

// Looks for the identity block in the file, chunk by chunk. Each window
// holds the end of the last chunk that a block could begin in, so a block
// lying across two chunks is found once. The first chunk tells whether
// the file has the EXE signature.
int ReadIdentity(DosServices& dos, uint16_t handle, helpfile::ProgramIdentity& identity, bool& exeSignature) {
  std::vector<uint8_t> window;
  for (bool first = true;; first = false) {
    uint16_t count = 0;
    if (dos.readChunk(handle, count) != 0 || count == 0) return kNotAProgram;
    std::vector<uint8_t> chunk = dos.transferred(count);
    if (first) exeSignature = pc::HasExeSignature(chunk);
    window.insert(window.end(), chunk.begin(), chunk.end());
    int result = helpfile::FindProgramIdentity(window, identity);
    if (result == helpfile::kIdentityFound) return kProgramFound;
    if (result == helpfile::kIdentityRepeated) return kNotAProgram;
    size_t keep = std::min(window.size(), helpfile::kIdentityBlockSize - 1);
    window.erase(window.begin(), window.end() - static_cast<std::ptrdiff_t>(keep));
  }
}

}  // namespace

int FindProgramFile(DosServices& dos, std::string_view word, const std::vector<std::string>& searchPath,
                    ProgramFile& program) {
  for (const std::string& path : Candidates(dos, DosUpper(word), searchPath)) {
    uint16_t handle = 0;
    if (dos.openForReading(path, handle) != 0) continue;
    if (dos.isDevice(handle)) {  // a device name is never a program: CON would be read as one forever
      dos.close(handle);
      return kNoProgramFile;
    }
    helpfile::ProgramIdentity identity;
    bool exeSignature = false;
    int result = ReadIdentity(dos, handle, identity, exeSignature);
    dos.close(handle);
    program = {path, "", "", exeSignature};
    if (result != kProgramFound) return result;
    program = {path, identity.kindField, identity.nameField, exeSignature};
    return kProgramFound;
  }
  return kNoProgramFile;
}

}  // namespace prompt
