#pragma once
// A program's DOS standard output as Linux receives it. It is text, never a
// terminal escape sequence: it is written as it comes in headless runs, and
// its last part is kept while the terminal shows the screen, to be written
// once the terminal is given back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

// DOS's bytes as Linux text: code page 437 as UTF-8, the control characters
// as the glyphs the PC screen shows for them (NUL as a blank), except CR, LF,
// TAB and BS, which stay as they are; CR LF becomes LF.
class DosText {
 public:
  // Appends the text of one byte. A CR waits for the byte after it.
  void add(uint8_t byte, std::string& out);
  // Appends the text of the bytes, those that stay as they are in one go.
  void add(std::span<const uint8_t> bytes, std::string& out);
  // The output ended: a CR that waited is written.
  void finish(std::string& out);

 private:
  bool carriageReturn_ = false;
};

// The text of a whole output at once.
std::string linuxText(std::string_view dosBytes);

enum class OutputForm {
  Text,  // as DosText makes it
  Raw,   // DOS's bytes unchanged (never to a terminal)
};

// Writes all of bytes to a file descriptor. Returns why it failed ("No space
// left on device"), or an empty string.
std::string writeAll(int fd, std::string_view bytes);

// Writes DOS standard output to a Linux file descriptor as it comes, in
// blocks. After a failed write it writes nothing more and keeps the reason.
class StreamedOutput {
 public:
  static constexpr size_t kBlock = 64 * 1024;

  StreamedOutput(int fd, OutputForm form);
  void add(std::span<const uint8_t> bytes);
  void add(uint8_t byte) { add(std::span(&byte, 1)); }
  // Writes what still waits. False when some write failed.
  bool finish();
  // Why writing failed ("No space left on device"); empty when it did not.
  const std::string& error() const { return error_; }
  // Whether what was written ends inside a line (a --dump - then starts a new one).
  bool endsInsideALine() const { return insideALine_; }

 private:
  void writeBlock();

  int fd_;
  OutputForm form_;
  DosText text_;
  std::string block_;
  std::string error_;
  bool insideALine_ = false;
};

// The last bytes of DOS standard output, kept while the terminal shows the
// screen: at most kKept bytes, in a fixed buffer, however long the output.
class OutputTranscript {
 public:
  static constexpr size_t kKept = 64 * 1024;

  void add(std::span<const uint8_t> bytes);
  void add(uint8_t byte) { add(std::span(&byte, 1)); }
  // The kept text. When earlier output was dropped, it starts at the first
  // whole line kept, behind a line saying how many bytes were left out.
  std::string text() const;

 private:
  std::string ring_;      // up to kKept bytes; once full, the oldest at next_
  size_t next_ = 0;
  uint64_t written_ = 0;  // bytes the programs wrote in all
};

}  // namespace host
