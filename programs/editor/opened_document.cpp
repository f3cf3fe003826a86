#include "programs/editor/opened_document.hpp"

#include "helpfile/help_data_reading.hpp"

namespace editor {

namespace {

std::string TrimmedName(const std::array<uint8_t, helpfile::kBannerSize>& field) {
  std::string name(field.begin(), field.end());
  size_t end = name.find_last_not_of(' ');
  return name.substr(0, end == std::string::npos ? 0 : end + 1);
}

}  // namespace

std::string DosErrorWords(uint16_t error) {
  switch (error) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "access denied";
    case 0x13: return "the disk is write-protected";
    case 0x15: return "the drive is not ready";
    case 0x27: return "the disk is full";
    case 0x50: return "the file exists";
    default: return "DOS error " + std::to_string(error);
  }
}

std::string OpenDocument(DocumentFiles& files, std::string_view name, OpenedDocument& document) {
  std::vector<uint8_t> bytes;
  uint16_t error = files.readWhole(name, bytes);
  if (error == kFileNotFound) {
    document = {};
    document.isNew = true;
    document.screens.push_back(NewScreen("CONTENTS"));
    return "";
  }
  if (error != 0) return "cannot be read: " + DosErrorWords(error);
  std::optional<uint32_t> headerPos = helpfile::LocateHelpData(bytes);
  if (!headerPos) return "is neither a help file nor a program with help bound into it";
  helpfile::HelpSource help;
  if (std::string problem = helpfile::ReadHelpSource(bytes, *headerPos, help); !problem.empty()) {
    return "holds damaged help data: " + problem;
  }
  if (help.screens.empty()) return "holds no screens";
  document = {};
  document.screens = ScreensOf(help);
  std::optional<helpfile::BindTrailer> trailer;
  if (*headerPos != 0) trailer = helpfile::BoundTrailerOf(bytes);
  if (trailer) {
    document.program.assign(bytes.begin(), bytes.begin() + trailer->headerPos);
    document.hotKey = trailer->hotKey;
    if (trailer->hotKey != 0) document.hotKeyName = TrimmedName(trailer->hotKeyName);
  }
  return "";
}

std::vector<uint8_t> DocumentBytes(const OpenedDocument& document, const std::vector<EditScreen>& screens) {
  helpfile::HelpSource help = HelpSourceOf(screens);
  if (!document.bound()) return helpfile::WriteHelpData(help, 0);
  return helpfile::BindHelpData(document.program, help, document.hotKey, document.hotKeyName);
}

}  // namespace editor
