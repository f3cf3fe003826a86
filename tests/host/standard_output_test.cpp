// DOS standard output as Linux receives it: text without escape sequences,
// written in blocks as it comes, the last part kept while the terminal is in
// use, and a write that fails noted with its reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "host/standard_output.hpp"

namespace {

using host::linuxText;

struct TextCase {
  std::string dos;
  std::string shown;
};

TEST(DosText, ControlCharactersShowAsTheirGlyphsExceptLineEndsTabAndBackspace) {
  const TextCase cases[] = {
      {std::string(1, '\0'), " "},
      {"\x01\x02\x03\x04\x05\x06", "☺☻♥♦♣♠"},
      {"\x07", "•"},  // the bell: the screen rings it; the copy shows its glyph
      {"\x08", "\b"},
      {"\x09", "\t"},
      {"\x0A", "\n"},
      {"\x0B\x0C", "♂♀"},
      {"\x0D", "\r"},
      {"\x0E\x0F", "♫☼"},
      {"\x10\x11\x12\x13\x14\x15\x16\x17", "►◄↕‼¶§▬↨"},
      {"\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", "↑↓→←∟↔▲▼"},
      {"\x7F", "⌂"},
      {" ~", " ~"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(linuxText(c.dos), c.shown) << "byte " << int(c.dos[0]);
}

TEST(DosText, EscapeSequencesReachLinuxAsVisibleCharacters) {
  const TextCase cases[] = {
      {"\x1B]2;title\x07", "←]2;title•"},   // retitles a terminal
      {"\x1B[?25l", "←[?25l"},              // hides the cursor
      {"\x1B[?1000h", "←[?1000h"},          // mouse reporting
      {"\x1B[2J\x1B[H", "←[2J←[H"},         // clears the screen
      {"\x1B" "c", "←c"},                   // resets the terminal
      {"\x9B" "31m", "¢31m"},               // the 8-bit CSI is code page 437's cent sign
      {"\x1BP+q\x1B\\", "←P+q←\\"},         // a device control string
  };
  for (const TextCase& c : cases) {
    std::string text = linuxText(c.dos);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(text.find('\x1B'), std::string::npos) << c.shown;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << c.shown;
  }
}

TEST(DosText, CodePage437IsUtf8AndCrLfIsLf) {
  const TextCase cases[] = {
      {"\xB0\xB1\xB2\xDB", "░▒▓█"},
      {"\xC9\xCD\xBB\xBA\xC8\xBC", "╔═╗║╚╝"},
      {"\x80\x81\x82\xE1\xE3\xFE", "Çüéßπ■"},
      {"\xFF", "\u00A0"},
      {"one\r\ntwo\r\n", "one\ntwo\n"},
      {"\r\r\n", "\r\n"},
      {"bar\rfoo", "bar\rfoo"},
      {"end\r", "end\r"},
      {"\n\r", "\n\r"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(linuxText(c.dos), c.shown) << c.shown;
}

// Every byte alone and every byte after ESC: what comes out holds no C0 or C1
// control other than CR, LF, TAB and BS, and so no escape sequence can start.
TEST(DosText, NoByteLetsAControlCharacterThrough) {
  for (int byte = 0; byte < 256; ++byte) {
    for (std::string dos : {std::string(1, static_cast<char>(byte)), std::string("\x1B") + static_cast<char>(byte)}) {
      std::string text = linuxText(dos);
      for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool allowed = c >= 0x20 || c == '\r' || c == '\n' || c == '\t' || c == '\b';
        EXPECT_TRUE(allowed) << "byte " << byte << " gave " << int(c);
        // U+0080-U+009F would be C2 80 to C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size()) {
          EXPECT_GE(static_cast<unsigned char>(text[i + 1]), 0xA0) << "byte " << byte << " gave a C1 control";
        }
      }
    }
  }
}

class StreamedOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("streamed_" + std::to_string(getpid()));
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    ::close(fd_);
    std::filesystem::remove(path_);
  }
  std::string written() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path path_;
  int fd_ = -1;
};

TEST_F(StreamedOutputTest, BlocksAreWrittenAsTheyFillAndTheRestAtTheEnd) {
  host::StreamedOutput out(fd_, host::OutputForm::Text);
  // The CR of a CR LF falls at the end of the first block.
  std::string dos = std::string(host::StreamedOutput::kBlock - 1, 'x') + "\r\n\x1B" + std::string(99, 'y') + "\r";
  for (char c : dos) out.add(static_cast<uint8_t>(c));
  EXPECT_EQ(written().size(), host::StreamedOutput::kBlock) << "the first block went out before the end";
  EXPECT_TRUE(out.finish());
  EXPECT_EQ(written(), linuxText(dos));
  EXPECT_EQ(out.error(), "");
}

// A write handed over whole, as DOS hands a write to the console, gives the
// text byte by byte gives, a CR LF split between two writes included.
TEST_F(StreamedOutputTest, WritesHandedOverWholeGiveTheSameText) {
  host::StreamedOutput out(fd_, host::OutputForm::Text);
  const std::vector<std::string> writes = {"plain line\r\n", "ends in CR\r", "\nnext\ttab\x01\xB0\x7F", "\r",
                                           "x\rlone CR", std::string(1, '\0') + "\b\r\n"};
  std::string dos;
  for (const std::string& w : writes) {
    out.add(std::span(reinterpret_cast<const uint8_t*>(w.data()), w.size()));
    dos += w;
  }
  EXPECT_TRUE(out.finish());
  EXPECT_EQ(written(), linuxText(dos));
}

TEST_F(StreamedOutputTest, RawOutputIsDosBytesUnchanged) {
  host::StreamedOutput out(fd_, host::OutputForm::Raw);
  std::string dos = "a\r\n\x1B[?25l\x00\xB0\r";
  dos += std::string(1, '\0');
  for (char c : dos) out.add(static_cast<uint8_t>(c));
  EXPECT_TRUE(out.finish());
  EXPECT_EQ(written(), dos);
}

TEST(StreamedOutput, AFullDeviceIsAnErrorWithItsReason) {
  int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  host::StreamedOutput out(full, host::OutputForm::Text);
  for (char c : std::string("a line\r\n")) out.add(static_cast<uint8_t>(c));
  EXPECT_FALSE(out.finish());
  EXPECT_EQ(out.error(), "No space left on device");
  ::close(full);
}

TEST(OutputTranscript, AShortOutputIsKeptWhole) {
  host::OutputTranscript transcript;
  for (char c : std::string("C:\\>TYPE A\r\n\x1B[?25l\r\n")) transcript.add(static_cast<uint8_t>(c));
  EXPECT_EQ(transcript.text(), "C:\\>TYPE A\n←[?25l\n");
}

// At the size kept, the output is still whole; one byte more and its first
// line is left out.
TEST(OutputTranscript, TheFirstByteBeyondTheKeptSizeLeavesOutTheFirstLine) {
  constexpr size_t kKept = host::OutputTranscript::kKept;
  std::string output = "first line\n" + std::string(kKept - 12, 'x') + "\n";
  host::OutputTranscript whole;
  for (char c : output) whole.add(static_cast<uint8_t>(c));
  EXPECT_EQ(whole.text(), output);
  host::OutputTranscript oneMore;
  for (char c : output + "y") oneMore.add(static_cast<uint8_t>(c));
  EXPECT_EQ(oneMore.text(), "[11 bytes of earlier output left out]\n" + output.substr(11) + "y");
}

TEST(OutputTranscript, ALongOutputKeepsItsLastWholeLinesAndSaysWhatWasLeftOut) {
  host::OutputTranscript transcript;
  constexpr int kLines = 20000;  // 20000 lines of 10 bytes: 200,000 bytes
  for (int n = 0; n < kLines; ++n) {
    char line[16];
    std::snprintf(line, sizeof line, "L%07d\r\n", n);
    for (int i = 0; i < 10; ++i) transcript.add(static_cast<uint8_t>(line[i]));
  }
  std::string text = transcript.text();
  // The 65,536 bytes kept begin inside a line: that part of a line is left out too.
  constexpr size_t kKeptLines = host::OutputTranscript::kKept / 10;
  constexpr size_t kLeftOut = kLines * 10 - kKeptLines * 10;
  std::string first = "[" + std::to_string(kLeftOut) + " bytes of earlier output left out]\n";
  ASSERT_TRUE(text.starts_with(first)) << text.substr(0, 80);
  char firstKept[16];
  std::snprintf(firstKept, sizeof firstKept, "L%07zu\n", kLines - kKeptLines);
  EXPECT_EQ(text.substr(first.size(), 9), firstKept);
  EXPECT_TRUE(text.ends_with("L0019999\n"));
  EXPECT_EQ(text.size(), first.size() + kKeptLines * 9);
}

}  // namespace
