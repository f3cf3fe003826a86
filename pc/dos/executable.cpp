/*
 * Turns a program file's raw bytes into an Executable. ReadExecutable chooses the format by the
 * signature alone: a signed file goes to readExe, which checks the header's sizes against the file
 * before it copies, and anything else is taken whole. Fixups are only collected here, not applied,
 * as no load segment is passed in.
 */
#include "pc/dos/executable.hpp"

namespace pc {

namespace {

constexpr size_t kHeaderMinimum = 0x1C;
constexpr size_t kPage = 512;

uint16_t word(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

std::optional<Executable> readExe(std::span<const uint8_t> file) {
  if (file.size() < kHeaderMinimum) return std::nullopt;
  uint16_t lastPageBytes = word(file, 0x02), pages = word(file, 0x04), fixupCount = word(file, 0x06);
  size_t headerBytes = size_t{word(file, 0x08)} * 16;
  size_t fixupTable = word(file, 0x18);
  if (pages == 0 || headerBytes < kHeaderMinimum) return std::nullopt;
  size_t end = size_t{pages} * kPage;
  // A count of 0 means the last page is full. With 3 pages and 0x50 bytes in the last, end is 1536
  // - (512 - 80) = 1104.
  if (lastPageBytes != 0) end -= kPage - (lastPageBytes % kPage);
  if (end > file.size()) end = file.size();  // DOS loads what the file holds
  // word() checks no bounds, so the whole fixup table must lie in the file before the loop reads
  // it; a header past end would make the copied range run backwards.
  if (headerBytes > end || fixupTable + size_t{fixupCount} * 4 > file.size()) return std::nullopt;

  Executable exe;
  exe.mz = true;
  exe.image.assign(file.begin() + static_cast<std::ptrdiff_t>(headerBytes), file.begin() + static_cast<std::ptrdiff_t>(end));
  // Keeps imageParagraphs() at 0xFFEF or less, so its 16-bit result cannot wrap.
  if (exe.image.size() > size_t{0xFFFF - 0x10} * 16) return std::nullopt;
  for (size_t i = 0; i < fixupCount; ++i) {
    size_t at = fixupTable + i * 4;
    FarPtr fixup{word(file, at), word(file, at + 2)};
    // A fixup patches a word of the load module; one elsewhere would change
    // memory the program was not given, such as DOS's memory chain.
    if (size_t{fixup.seg} * 16 + fixup.off + 2 > exe.image.size()) return std::nullopt;
    exe.fixups.push_back(fixup);
  }
  exe.minExtra = word(file, 0x0A);
  exe.maxExtra = word(file, 0x0C);
  exe.stack = FarPtr{word(file, 0x10), word(file, 0x0E)};
  exe.entry = FarPtr{word(file, 0x14), word(file, 0x16)};
  return exe;
}

}  // namespace

bool HasExeSignature(std::span<const uint8_t> file) {
  return file.size() >= 2 && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M'));
}

std::optional<Executable> ReadExecutable(std::span<const uint8_t> file) {
  if (HasExeSignature(file)) return readExe(file);
  if (file.size() > kMaxComSize) return std::nullopt;
  Executable com;
  com.image.assign(file.begin(), file.end());
  return com;
}

}  // namespace pc
