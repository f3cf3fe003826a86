// A key script is read as a stream: checking it and running it take the same
// memory for a million keys as for ten. The test program's allocations are
// counted here (operator new is replaced for this test program only), and
// the scripts are made as they are read, so that they are in no string.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <streambuf>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/script/keyscript.hpp"
#include "pc/script/script_source.hpp"

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

// Each block carries its size in front of it, so that delete can count it.
constexpr size_t kHeader = alignof(std::max_align_t);

void* allocate(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  long long now = liveBytes += static_cast<long long>(size);
  long long peak = peakBytes;
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return block + kHeader;
}

void release(void* p) {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  liveBytes -= static_cast<long long>(*reinterpret_cast<size_t*>(block));
  std::free(block);
}

// How far the heap grows while `work` runs, beyond what it held before.
template <typename Work>
long long heapGrowthDuring(Work work) {
  peakBytes = liveBytes.load();
  long long before = liveBytes;
  work();
  return peakBytes - before;
}

// `count` times the same piece of script, then a last piece, made as the
// reader asks for them.
class RepeatedScript : public std::streambuf {
 public:
  RepeatedScript(std::string piece, long count, std::string last)
      : piece_(std::move(piece)), left_(count), last_(std::move(last)) {}

 protected:
  int_type underflow() override {
    if (left_ > 0) {
      --left_;
      setg(piece_.data(), piece_.data(), piece_.data() + piece_.size());
    } else if (!lastGiven_) {
      lastGiven_ = true;
      setg(last_.data(), last_.data(), last_.data() + last_.size());
    } else {
      return traits_type::eof();
    }
    return egptr() > gptr() ? traits_type::to_int_type(*gptr()) : underflow();
  }

 private:
  std::string piece_;
  long left_;
  std::string last_;
  bool lastGiven_ = false;
};

constexpr long kKeys = 1000000;

TEST(ScriptMemory, CheckingAMillionKeysKeepsNoneOfThem) {
  RepeatedScript script("a \"b\" C-x click:3,4 ", kKeys / 5, "Foo");
  std::istream text(&script);
  std::string error;
  long long growth = heapGrowthDuring([&] { error = pc::checkKeyScript(text); });
  EXPECT_NE(error.find("token 800001 at character 4000001 'Foo': unknown key name"), std::string::npos) << error;
  EXPECT_LT(growth, 16 * 1024);
}

TEST(ScriptMemory, RunningAMillionKeysKeepsOnlyTheStepDue) {
  pc::Machine machine;
  uint64_t keys = 0;
  machine.place({0x0000, 0x1000}, "timer", [&](pc::Regs&) { machine.out(0x20, 0x20); });
  machine.place({0x0010, 0x1000}, "keyboard", [&](pc::Regs&) {
    if (machine.in(0x60) == 0x1E) ++keys;
    machine.out(0x20, 0x20);
  });
  machine.setVector(0x08, {0x0000, 0x1000});
  machine.setVector(0x09, {0x0010, 0x1000});

  RepeatedScript script("a Bksp ", kKeys / 2, "tick:2");
  std::istream text(&script);
  long long growth = heapGrowthDuring([&] {
    pc::ScriptSource source(std::make_unique<pc::KeyScriptReader>(text));
    machine.setInputSource(&source);
    while (!source.usedUp()) {
      machine.idlePoll();
      machine.deliverPending();
    }
    machine.setInputSource(nullptr);
  });
  EXPECT_EQ(keys, static_cast<uint64_t>(kKeys / 2));
  EXPECT_LT(growth, 16 * 1024);
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
