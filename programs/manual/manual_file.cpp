/*
 * Finds the manual at the end of the program file and delivers its pages. The way leads backwards:
 * the file length gives the trailer, the trailer the index, and the index each page record, with
 * each step checked before the next relies on it. LoadPage may be called only after OpenManual has
 * returned Ready and before close().
 */
#include "programs/manual/manual_file.hpp"


#include "helpfile/text_expansion.hpp"

namespace manual {

namespace {

// Whether the entry's record lies wholly in front of the index and the page fits a slot.
bool SoundEntry(const PageEntry& e, uint32_t indexPosition) {
  // With the index at 1001, a record at 901 of length 100 just fits. The sum is taken in 64 bits
  // so that a huge position cannot wrap round.
  return e.position >= 1 && e.lineCount <= kMaxPageLines && e.length >= e.lineCount &&
         uint64_t{e.position} + e.length <= indexPosition;
}

}  // namespace

ManualStatus Manual::OpenManual(const std::string& programPath) {
  fileName_ = programPath.empty() ? kFallbackFileName : programPath;
  handle_ = dos_.openForReading(fileName_, error_);
  if (handle_ == kNoHandle) return ManualStatus::CannotOpen;
  uint32_t fileLength = dos_.length(handle_, error_);
  if (error_ != 0) return ManualStatus::CannotRead;
  // Keeps the subtraction in readTrailer from going below zero.
  if (fileLength < kTrailerSize) return ManualStatus::TooShort;
  ManualStatus status = readTrailer(fileLength);
  return status == ManualStatus::Ready ? readIndex(fileLength) : status;
}

// Reads bytes.size() bytes at a 0-based file position; false with error_ set when they did not all come.
bool Manual::readAt(uint32_t position, std::vector<uint8_t>& bytes) {
  dos_.seek(handle_, position, error_);
  if (error_ != 0) return false;
  uint16_t got = dos_.read(handle_, bytes, error_);
  return error_ == 0 && got == bytes.size();
}

ManualStatus Manual::readTrailer(uint32_t fileLength) {
  std::vector<uint8_t> bytes(kTrailerSize);
  if (!readAt(fileLength - kTrailerSize, bytes)) return ManualStatus::CannotRead;
  trailer_ = ReadTrailer(bytes);
  return ManualStatus::Ready;
}

ManualStatus Manual::readIndex(uint32_t fileLength) {
  uint32_t count = trailer_.pageCount;
  // Counted from 1 like the stored positions: in a file of 1000 bytes the trailer starts at 944.
  uint32_t trailerPosition = fileLength - kTrailerSize + 1;
  if (count < 1 || count > kMaxPages || trailer_.indexPosition < 1 ||
      uint64_t{trailer_.indexPosition} + count * kPageEntrySize > trailerPosition) {
    return ManualStatus::NoManual;
  }
  std::vector<uint8_t> bytes(count * kPageEntrySize);
  if (!readAt(trailer_.indexPosition - 1, bytes)) return ManualStatus::CannotRead;
  std::span<const uint8_t> all(bytes);
  for (uint32_t i = 0; i < count; ++i) {
    PageEntry e = ReadPageEntry(all.subspan(i * kPageEntrySize, kPageEntrySize));
    if (!SoundEntry(e, trailer_.indexPosition)) {
      // Drops the entries already taken, so that pageCount() is 0 for a rejected manual.
      index_.clear();
      return ManualStatus::NoManual;
    }
    index_.push_back(e);
  }
  return ManualStatus::Ready;
}

void Manual::LoadPage(int n, int slot, PageStore& store) {
  const PageEntry& e = page(n);
  // Filled with blanks beforehand, so bytes that a short read leaves out show as blanks.
  std::vector<uint8_t> record(e.length, ' ');
  int16_t error = 0;
  dos_.seek(handle_, e.position - 1, error);
  if (error == 0) dos_.read(handle_, record, error);
  // The text starts behind the length bytes. With lengths 2, 0 and 5 it starts at offset 3, and
  // the third line at 5.
  size_t text = e.lineCount;
  // Runs through all 63 lines to wipe what a longer page left in the slot.
  for (int i = 1; i <= kMaxPageLines; ++i) {
    uint8_t length = i <= e.lineCount ? record[static_cast<size_t>(i - 1)] : 0;
    if (length == 0) {
      store.setSlotLine(slot, i, "");
      continue;
    }
    std::string line(length, ' ');
    for (size_t k = 0; k < length && text + k < record.size(); ++k) line[k] = static_cast<char>(record[text + k]);
    helpfile::TxExpandText(line);
    store.setSlotLine(slot, i, line);
    // Advances by the stored length, not by that of the expanded line.
    text += length;
  }
}

void Manual::close() {
  dos_.close(handle_);
  handle_ = kNoHandle;
}

}  // namespace manual
