/*
 * Converts what a DOS program prints to UTF-8 and either streams it to a file descriptor or keeps
 * its tail in memory. Streamed bytes pass through the converter, unless the raw form is asked for,
 * into a block that is written once it is large enough. The caller has to end with finish, which
 * settles a held CR and writes the partial block. The transcript stores DOS bytes unconverted and
 * converts them only when its text is asked for.
 */
#include "host/standard_output.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/script/cp437.hpp"

namespace host {

namespace {

constexpr uint8_t kBackspace = 0x08, kTab = 0x09, kLineFeed = 0x0A, kCarriageReturn = 0x0D;

bool staysAsItIs(uint8_t byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte == kBackspace || byte == kTab || byte == kLineFeed;
}

}  // namespace

// A descriptor that is non-blocking and full is waited for.
std::string writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0) {
      // A write may take only part of the bytes; the loop goes on with the rest.
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return std::strerror(errno);
    pollfd writable{fd, POLLOUT, 0};
    poll(&writable, 1, -1);
  }
  return {};
}

void DosText::add(uint8_t byte, std::string& out) {
  // The held CR is settled before the new byte is looked at: CR CR LF gives CR LF, as the second
  // CR releases the first and is then dropped by the LF.
  if (carriageReturn_) {
    carriageReturn_ = false;
    if (byte != kLineFeed) out += static_cast<char>(kCarriageReturn);
  }
  if (byte == kCarriageReturn) {
    carriageReturn_ = true;
  } else if (staysAsItIs(byte)) {
    out += static_cast<char>(byte);
  } else {
    pc::appendUtf8(out, pc::cp437Glyph(byte));
  }
}

void DosText::add(std::span<const uint8_t> bytes, std::string& out) {
  for (size_t k = 0; k < bytes.size();) {
    // A held CR keeps the run at zero, so the next byte goes through the single-byte add, which
    // settles it.
    size_t run = 0;
    while (!carriageReturn_ && k + run < bytes.size() && staysAsItIs(bytes[k + run])) ++run;
    if (run == 0) {
      add(bytes[k++], out);
      continue;
    }
    out.append(reinterpret_cast<const char*>(bytes.data() + k), run);
    k += run;
  }
}

void DosText::finish(std::string& out) {
  if (carriageReturn_) out += static_cast<char>(kCarriageReturn);
  carriageReturn_ = false;
}

std::string linuxText(std::string_view dosBytes) {
  DosText converter;
  std::string text;
  text.reserve(dosBytes.size());
  for (char c : dosBytes) converter.add(static_cast<uint8_t>(c), text);
  converter.finish(text);
  return text;
}

// ---- StreamedOutput ----

StreamedOutput::StreamedOutput(int fd, OutputForm form) : fd_(fd), form_(form) { block_.reserve(kBlock + 4); }

void StreamedOutput::add(std::span<const uint8_t> bytes) {
  if (form_ == OutputForm::Raw)
    block_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  else
    text_.add(bytes, block_);
  if (block_.size() >= kBlock) writeBlock();
}

bool StreamedOutput::finish() {
  // In raw form the converter was never fed, so this appends nothing.
  text_.finish(block_);
  writeBlock();
  return error_.empty();
}

void StreamedOutput::writeBlock() {
  if (!block_.empty()) insideALine_ = block_.back() != '\n';
  if (error_.empty()) error_ = writeAll(fd_, block_);
  block_.clear();
}

// ---- OutputTranscript ----

// The ring grows with the output up to kKept bytes, so that a program that
// writes little (a viewer writes nothing) costs no memory for it.
void OutputTranscript::add(std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes) {
    if (ring_.size() < kKept) {
      if (ring_.size() == ring_.capacity()) ring_.reserve(std::min(kKept, 2 * ring_.capacity()));
      ring_ += static_cast<char>(byte);
    } else {
      // Once the ring is full, next_ is the oldest byte, so it is the one overwritten.
      ring_[next_] = static_cast<char>(byte);
      next_ = (next_ + 1) % kKept;
    }
    ++written_;
  }
}

std::string OutputTranscript::text() const {
  if (written_ <= kKept) return linuxText(ring_);
  std::string kept = ring_.substr(next_) + ring_.substr(0, next_);
  size_t lineEnd = kept.find('\n');
  if (lineEnd != std::string::npos) kept.erase(0, lineEnd + 1);
  // Counted after the cut, in DOS bytes: with 65546 written and the first LF at index 9 of the
  // 65536 kept, 10 more go and 20 are reported.
  uint64_t leftOut = written_ - kept.size();
  return "[" + std::to_string(leftOut) + " bytes of earlier output left out]\n" + linuxText(kept);
}

}  // namespace host
