/*
 * Moves file contents between memory and DOS handle calls through one transfer area: two 80-byte
 * name slots at its front, the data after them. Every call that takes a file name first copies it
 * into a slot with name(), so a slot's content lasts until the next use of that slot. Reading and
 * writing then loop over pieces of the data part. The writers differ in what they put at risk:
 * writeWhole creates the named file directly, writeBeside fills a fresh file next to it, and
 * replaceWhole does the same and then swaps the two by renames, stepping back when one fails.
 */
#include "programs/editor/document_files.hpp"

#include <algorithm>

namespace editor {

namespace {

constexpr size_t kNameRoom = 80;  // each of the two names at the front of the transfer area
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kFileExists = 0x50;

}  // namespace

std::string WithExtension(std::string_view name, std::string_view extension) {
  size_t folder = name.find_last_of("\\:");
  // The dot is looked for after the last backslash or colon, so a dot in a folder name stays:
  // C:\A.B\DOC with TXH gives C:\A.B\DOC.TXH. With no dot found, npos makes substr take the whole
  // name.
  size_t dot = name.find('.', folder == std::string_view::npos ? 0 : folder + 1);
  std::string base(name.substr(0, dot));
  return base + "." + std::string(extension);
}

DocumentFiles::DocumentFiles(pc::Machine& machine, pc::FarPtr transfer, uint16_t transferSize)
    : machine_(machine), calls_(machine), transfer_(transfer), transferSize_(transferSize) {}

pc::FarPtr DocumentFiles::name(std::string_view text, int slot) {
  pc::FarPtr at{static_cast<uint16_t>(transfer_.off + slot * kNameRoom), transfer_.seg};
  calls_.putName(at, text, kNameRoom);
  return at;
}

uint16_t DocumentFiles::readWhole(std::string_view file, std::vector<uint8_t>& bytes) {
  uint16_t handle = 0;
  bytes.clear();
  if (uint16_t error = calls_.open(name(file, 0), screen::kReadAccess, handle)) return error;
  // The data gets what the two name slots leave: a transfer area of 4096 bytes gives pieces of
  // 3936.
  const uint16_t piece = static_cast<uint16_t>(transferSize_ - 2 * kNameRoom);
  pc::FarPtr into{static_cast<uint16_t>(transfer_.off + 2 * kNameRoom), transfer_.seg};
  uint16_t error = 0, got = 0;
  do {
    // A full piece may have more behind it, so a file of exactly two pieces takes a third read,
    // which gets 0 bytes and ends the loop.
    error = calls_.read(handle, into, piece, got);
    size_t had = bytes.size();
    bytes.resize(had + got);
    machine_.memory().read(into.seg, into.off, std::span(bytes).subspan(had));
  } while (error == 0 && got == piece);
  calls_.close(handle);
  return error;
}

uint16_t DocumentFiles::writeAll(uint16_t handle, std::span<const uint8_t> bytes) {
  const size_t piece = transferSize_ - 2 * kNameRoom;
  pc::FarPtr from{static_cast<uint16_t>(transfer_.off + 2 * kNameRoom), transfer_.seg};
  for (size_t at = 0; at < bytes.size(); at += piece) {
    uint16_t count = static_cast<uint16_t>(std::min(piece, bytes.size() - at));
    machine_.memory().write(from.seg, from.off, bytes.subspan(at, count));
    uint16_t written = 0;
    if (uint16_t error = calls_.write(handle, from, count, written)) return error;
    // DOS reports a full disk as a short count without an error, so the code is supplied here.
    if (written != count) return 0x27;  // the disk is full
  }
  return 0;
}

uint16_t DocumentFiles::createBeside(std::string_view of, char mark, std::string& made, uint16_t& handle) {
  for (int n = 0; n < 100; ++n) {
    made = WithExtension(of, std::string{mark, static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)});
    uint16_t error = calls_.createNew(name(made, 0), screen::kNormalFile, handle);
    // A name that is taken or denied leads to the next number, 00 to 99; success or another error
    // ends the search.
    if (error != kFileExists && error != kAccessDenied) return error;
  }
  return kFileExists;
}

uint16_t DocumentFiles::renameAside(std::string_view of, std::string& aside) {
  for (int n = 0; n < 100; ++n) {
    aside = WithExtension(of, std::string{'~', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)});
    // The rename needs both names in memory at once, hence the two slots.
    uint16_t error = calls_.rename(name(of, 0), name(aside, 1));
    if (error != kFileExists && error != kAccessDenied) return error;
  }
  return kFileExists;
}

uint16_t DocumentFiles::replaceWhole(std::string_view file, std::span<const uint8_t> bytes) {
  std::string fresh, aside;
  uint16_t handle = 0;
  if (uint16_t error = createBeside(file, '$', fresh, handle)) return error;
  uint16_t error = writeAll(handle, bytes);
  // The file is closed before it can be removed or renamed, and a failing close counts as a failed
  // write.
  uint16_t closed = calls_.close(handle);
  if (error == 0) error = closed;
  if (error != 0) {
    calls_.remove(name(fresh, 0));
    return error;
  }
  bool hadOld = exists(file);
  if (hadOld) {
    if ((error = renameAside(file, aside)) != 0) {
      calls_.remove(name(fresh, 0));
      return error;
    }
  }
  if ((error = calls_.rename(name(fresh, 0), name(file, 1))) != 0) {
    // The failed rename left the document's name free, so the old file can go back to it.
    if (hadOld) calls_.rename(name(aside, 0), name(file, 1));
    calls_.remove(name(fresh, 0));
    return error;
  }
  if (hadOld) calls_.remove(name(aside, 0));
  return 0;
}

uint16_t DocumentFiles::writeWhole(std::string_view file, std::span<const uint8_t> bytes) {
  uint16_t handle = 0;
  if (uint16_t error = calls_.create(name(file, 0), screen::kNormalFile, handle)) return error;
  uint16_t error = writeAll(handle, bytes);
  uint16_t closed = calls_.close(handle);
  return error != 0 ? error : closed;
}

uint16_t DocumentFiles::writeBeside(std::string_view of, std::span<const uint8_t> bytes, std::string& made) {
  uint16_t handle = 0;
  if (uint16_t error = createBeside(of, '$', made, handle)) return error;
  uint16_t error = writeAll(handle, bytes);
  uint16_t closed = calls_.close(handle);
  if (error == 0) error = closed;
  if (error != 0) calls_.remove(name(made, 0));
  return error;
}

uint16_t DocumentFiles::remove(std::string_view file) { return calls_.remove(name(file, 0)); }

bool DocumentFiles::exists(std::string_view file) {
  uint16_t attributes = 0;
  // Whatever the error, the file counts as absent.
  return calls_.attributes(name(file, 0), attributes) == 0;
}

}  // namespace editor
