#pragma once
// The name under which a program in the PC sees a Linux file of a folder
// mounted as a drive: its 8.3 name, or the alias the drive gives it among the
// other names of its folder.
#include <filesystem>
#include <optional>
#include <string>

namespace host {

// "LONGFI~1.TXT" for "long file name.txt"; for a name the folder does not
// hold, the name a program would ask for (cut to 8.3, upper case).
std::string dosNameInFolder(const std::filesystem::path& file);

// The DOS path of a file below a drive's folder, from that drive's root:
// "SUB\\LONGFI~1.TXT"; none when the file is not below the folder.
std::optional<std::string> dosPathBelow(const std::filesystem::path& driveFolder, const std::filesystem::path& file);

}  // namespace host
