#pragma once
// One program started on a pseudo-terminal of its own (80 x 25 unless told
// otherwise, TERM=xterm-256color, LANG=C.UTF-8): everything it writes is
// read, counted and fed into the reference terminal; keys are sent to it; its
// processor time, peak memory, write calls and sleeps are read from /proc.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/reference_terminal.hpp"

namespace txbench {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct PtySize {
  int rows = kRows;
  int columns = kColumns;
};

// A frame counts as complete once the screen shows its expected text and the
// program has then written nothing for this long; its time is that of the
// last byte before the quiet.
constexpr std::chrono::milliseconds kQuiet{300};

class PtySession {
 public:
  // Starts argv[0] (a path) with these arguments; ok() tells whether it runs.
  PtySession(const std::vector<std::string>& argv, const std::string& workingFolder, PtySize size = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool ok() const { return child_ > 0 && master_ >= 0; }
  pid_t pid() const { return child_; }
  Clock::time_point started() const { return started_; }

  // Reads until the screen shows `expected` and a quiet period follows, or
  // until the deadline. The time of the last byte read, or nothing on a
  // timeout.
  bool waitForFrame(std::string_view expected, Clock::duration deadline, Clock::time_point& lastByte);
  // Sends bytes as typed keys and counts what comes back until a quiet period
  // (or the deadline).
  uint64_t keyAndCount(std::string_view keys, Clock::duration deadline);
  // Sends bytes as typed keys and reads until the screen no longer shows
  // `text`: the time from the keys to the byte that took it away, or
  // nothing by the deadline.
  bool keyUntilGone(std::string_view keys, std::string_view text, Clock::duration deadline, Clock::duration& took);
  // Reads whatever comes for this long.
  void drain(Clock::duration span);

  uint64_t bytesRead() const { return bytes_; }
  // When the last byte came.
  Clock::time_point lastByte() const { return lastByte_; }
  // Everything read so far, as the program wrote it.
  const std::string& received() const { return received_; }
  const ReferenceTerminal& screen() const { return screen_; }
  // utime + stime, in seconds.
  double processorSeconds() const;
  // VmHWM, in KiB.
  long peakResidentKiB() const;
  // The write calls the program has made (syscw of /proc/PID/io).
  long writeCalls() const;
  // The times it went to sleep (voluntary_ctxt_switches): each time it
  // waits, and each wake-up it then waits again after.
  long sleeps() const;

 private:
  // Reads what is there within `wait`; false when nothing came.
  bool readSome(Clock::duration wait);
  void stop();
  long statusField(const char* name) const;

  pid_t child_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  Clock::time_point lastByte_;
  uint64_t bytes_ = 0;
  std::string received_;
  ReferenceTerminal screen_;
};

}  // namespace txbench
