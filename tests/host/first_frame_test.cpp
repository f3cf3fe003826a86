// A viewer's first screen reaches a real terminal (a pseudo-terminal) as one
// frame: one write of at most 2,000 bytes, at 80 x 25, centred at 120 x 40
// and 160 x 45, and at 80 x 24, never a half-drawn screen followed by the rest.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "bench/pty_session.hpp"

namespace {

using namespace std::chrono_literals;

// A sanitizer's runtime makes write calls of its own in the program it is
// built into: there the count says nothing of the frame.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kWritesAreTheProgramsOwn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kWritesAreTheProgramsOwn = false;
#else
constexpr bool kWritesAreTheProgramsOwn = true;
#endif
#else
constexpr bool kWritesAreTheProgramsOwn = true;
#endif

TEST(FirstFrame, IsOneWriteOfTheWholeScreen) {
  for (txbench::PtySize size :
       {txbench::PtySize{25, 80}, txbench::PtySize{40, 120}, txbench::PtySize{45, 160}, txbench::PtySize{24, 80}}) {
    txbench::PtySession session({TX_TXLIB_PATH}, std::filesystem::temp_directory_path().string(), size);
    ASSERT_TRUE(session.ok());
    txbench::Clock::time_point last;
    ASSERT_TRUE(session.waitForFrame("PgUp goes back; Esc leaves.", 10s, last)) << size.columns;
    if (kWritesAreTheProgramsOwn) {
      EXPECT_EQ(session.writeCalls(), 1) << size.columns << " columns";
    }
    EXPECT_LE(session.bytesRead(), 2000u) << size.columns << " columns";
  }
}

}  // namespace
