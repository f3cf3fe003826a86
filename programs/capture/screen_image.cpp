#include "programs/capture/screen_image.hpp"

#include <span>

#include "programs/capture/dos_file.hpp"
#include "helpfile/file_errors.hpp"

namespace capture {

namespace {

// A critical error answered by the engine fails the DOS call with 83; the
// program records it as the engine does.
uint16_t ErrorNumber(uint16_t dosError) {
  if (dosError == kFailedOnCriticalError) return kCriticalErrorIgnored;
  return static_cast<uint16_t>(helpfile::FileErrorNumber(dosError));
}

uint16_t WriteAll(DosFile& file, pc::FarPtr from, uint16_t count) {
  uint16_t written = 0;
  if (uint16_t error = file.Write(from, count, written)) return ErrorNumber(error);
  return written == count ? 0 : kShortWrite;
}

void PlaceName(pc::Memory& memory, pc::FarPtr at, std::string_view name) {
  std::string_view kept = name.substr(0, kMaxNameLength);
  memory.write(at.seg, at.off, std::span(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()));
  memory.write8(at.seg, static_cast<uint16_t>(at.off + kept.size()), 0);
}

// A name beside the target's (same drive and folder) that no file has yet.
bool PlaceScratchName(DosFile& file, pc::Memory& memory, const ImageArea& area, std::string_view name) {
  std::string_view kept = name.substr(0, kMaxNameLength);
  std::string folder(kept.substr(0, kept.find_last_of("\\/:") + 1));
  for (int n = 0; n < 100; ++n) {
    std::string candidate = folder + "TXSAVE" + char('0' + n / 10) + char('0' + n % 10) + ".$$$";
    PlaceName(memory, area.scratchName, candidate);
    if (!file.Exists(area.scratchName)) return true;
  }
  return false;
}

uint16_t WriteImageFile(DosFile& file, pc::FarPtr name, const ImageArea& area, uint16_t videoSegment) {
  if (uint16_t error = file.Create(name)) return ErrorNumber(error);
  uint16_t failure = WriteAll(file, area.header, kImageHeaderSize);
  if (failure == 0) failure = WriteAll(file, {0, videoSegment}, kImageCellBytes);
  uint16_t closing = file.Close();
  if (failure == 0 && closing != 0) failure = ErrorNumber(closing);
  if (failure != 0) file.Delete(name);
  return failure;
}

}  // namespace

std::array<uint8_t, kImageHeaderSize> ImageHeader(uint16_t videoSegment) {
  return {kImageMarker,
          static_cast<uint8_t>(videoSegment & 0xFF), static_cast<uint8_t>(videoSegment >> 8),
          0, 0,
          static_cast<uint8_t>(kImageCellBytes & 0xFF), static_cast<uint8_t>(kImageCellBytes >> 8)};
}

uint16_t WriteScreenImage(pc::Machine& machine, const ImageArea& area, std::string_view name,
                          uint16_t videoSegment) {
  pc::Memory& memory = machine.memory();
  PlaceName(memory, area.name, name);
  memory.write(area.header.seg, area.header.off, ImageHeader(videoSegment));

  DosFile file(machine);
  if (!PlaceScratchName(file, memory, area, name)) return WriteImageFile(file, area.name, area, videoSegment);
  if (uint16_t failure = WriteImageFile(file, area.scratchName, area, videoSegment)) return failure;
  file.Delete(area.name);  // a file of that name is replaced; none there is fine
  if (uint16_t error = file.Rename(area.scratchName, area.name)) {
    file.Delete(area.scratchName);
    return ErrorNumber(error);
  }
  return 0;
}

}  // namespace capture
