#include "programs/capture/screen_image.hpp"

#include "helpfile/file_errors.hpp"
#include "pc/dos/error_codes.hpp"
#include "screen/dos_file_calls.hpp"

namespace capture {

namespace {

// Critical errors are left to whatever handler sits on INT 24h (during a
// pop-up, the resident engine's). One answered by the engine fails the DOS
// call with 83; the program records it as the engine does.
uint16_t ErrorNumber(uint16_t dosError) {
  if (dosError == pc::kFailOnCriticalError) return kCriticalErrorIgnored;
  return static_cast<uint16_t>(helpfile::FileErrorNumber(dosError));
}

uint16_t WriteAll(screen::DosFileCalls& dos, uint16_t handle, pc::FarPtr from, uint16_t count) {
  uint16_t written = 0;
  if (uint16_t error = dos.write(handle, from, count, written)) return ErrorNumber(error);
  return written == count ? 0 : kShortWrite;
}

// A name beside the target's (same drive and folder) that no file has yet.
bool PlaceScratchName(screen::DosFileCalls& dos, const ImageArea& area, std::string_view name) {
  std::string_view kept = name.substr(0, kMaxNameLength);
  std::string folder(kept.substr(0, kept.find_last_of("\\/:") + 1));
  for (int n = 0; n < 100; ++n) {
    std::string candidate = folder + "TXSAVE" + char('0' + n / 10) + char('0' + n % 10) + ".$$$";
    dos.putName(area.scratchName, candidate, kMaxNameLength + 1);
    uint16_t attributes = 0;
    if (dos.attributes(area.scratchName, attributes) != 0) return true;
  }
  return false;
}

uint16_t WriteImageFile(screen::DosFileCalls& dos, pc::FarPtr name, const ImageArea& area, uint16_t videoSegment) {
  uint16_t handle = 0;
  if (uint16_t error = dos.create(name, screen::kNormalFile, handle)) return ErrorNumber(error);
  uint16_t failure = WriteAll(dos, handle, area.header, kImageHeaderSize);
  if (failure == 0) failure = WriteAll(dos, handle, {0, videoSegment}, kImageCellBytes);
  uint16_t closing = dos.close(handle);
  if (failure == 0 && closing != 0) failure = ErrorNumber(closing);
  if (failure != 0) dos.remove(name);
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
  screen::DosFileCalls dos(machine);
  dos.putName(area.name, name, kMaxNameLength + 1);
  machine.memory().write(area.header.seg, area.header.off, ImageHeader(videoSegment));

  if (!PlaceScratchName(dos, area, name)) return WriteImageFile(dos, area.name, area, videoSegment);
  if (uint16_t failure = WriteImageFile(dos, area.scratchName, area, videoSegment)) return failure;
  dos.remove(area.name);  // a file of that name is replaced; none there is fine
  if (uint16_t error = dos.rename(area.scratchName, area.name)) {
    dos.remove(area.scratchName);
    return ErrorNumber(error);
  }
  return 0;
}

}  // namespace capture
