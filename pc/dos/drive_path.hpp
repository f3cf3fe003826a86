#pragma once
// DOS file names: an optional drive letter, components separated by "\" or
// "/", "." and ".."; the character devices known by name in any folder; and
// finding a name in a drive's host folder under the names DOS sees there
// (see name_aliases.hpp), never outside it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

enum class DeviceKind : uint8_t { Console, Aux, Printer, Null };

struct DeviceName {
  DeviceKind kind;
  std::string port;  // a printer's port: "LPT1" (also for PRN), "LPT2", "LPT3"
};

struct DosName {
  uint16_t error = 0;  // 0, or the DOS error of a name that cannot be used
  char drive = 0;      // 'A'..'Z'
  std::vector<std::string> components;  // the last one names the file
  bool fromRoot = false;  // the components start at the root, else at the drive's current folder
  std::optional<DeviceName> device;     // the name is a character device

  // The file name without drive or folder, upper case ("" for a folder path).
  std::string fileName() const;
};

// Splits a name as a program passes it; a name without a drive letter is on
// the default drive, one without a leading "\" starts at its drive's current
// folder. Device names win over any folder and drive.
DosName parseDosName(const std::string& text, char defaultDrive);

// A device name with any extension ("PRN", "lpt1.txt", "NUL:").
std::optional<DeviceName> deviceNamed(const std::string& component);

// DOS's upper case of a name: ASCII letters only.
std::string dosUpper(std::string text);

struct HostName {
  uint16_t error = 0;  // 0, or 3 when a folder on the way is missing or leads out of the drive
  std::string path;    // the host file or folder, relative to the drive's folder; where a new file goes
  std::string dosPath;  // the same as DOS sees it, '/' between names ("SUB/LONGFI~1.TXT")
  bool exists = false;
  bool validName = true;  // the last component may name a new file
  bool leadsOut = false;  // the host has the name, but it leads out of the drive's folder
};

class DriveRoot;

// Finds a parsed name below a drive's host folder, its components taken from
// the root (the caller puts a relative name's current folder first). A
// name longer than 8.3 is cut to it, as DOS does. A new file's path has the
// last component in upper case, as DOS would store it. A host name that
// leads out of the folder (a link to a place outside it) is not there.
HostName findOnHost(const DriveRoot& root, const DosName& name);

}  // namespace pc
