/*
 * Puts small handlers in place of the BIOS keyboard, video and timer services and offers helpers
 * to drive and inspect DOS. Calls enter through INT 21h; DOS then takes its keys from the queue
 * and its teletype output lands in video memory, where the row reader finds it. Other helpers walk
 * the memory control blocks, chain interrupt hooks and mount a temporary folder.
 */
#include "dos_fixture.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dostest {

using pc::FarPtr;
using pc::Regs;

namespace {
constexpr uint16_t kStubSegment = 0xE000;
// Segments, not bytes: the memory control blocks must fill this span exactly.
constexpr uint16_t kArenaStart = 0x0200, kArenaEnd = 0xA000;
}  // namespace

// The handlers capture this, so the object must stay at its address while the machine lives.
DosMachine::DosMachine(const pc::MachineConfig& config) : machine_(pc::boot(config)) {
  pc::Machine& mm = *machine_;
  mm.place({0x0000, kStubSegment}, "test keyboard", [this](Regs& r) {
    switch (r.ah()) {
      case 0x00:
        while (keys.empty()) machine_->idlePoll();
        // AH = 00h removes the key, while 01h below only looks at it and leaves it for the next
        // read.
        r.ax = keys.front();
        keys.pop_front();
        break;
      case 0x01:
        r.zero = keys.empty();
        if (keys.empty())
          machine_->idlePoll();
        else
          r.ax = keys.front();
        break;
      default: r.setAl(0); break;
    }
  });
  mm.place({0x0010, kStubSegment}, "test video", [this](Regs& r) {
    if (r.ah() == 0x03) {
      r.setDh(static_cast<uint8_t>(cursorRow_));
      r.setDl(static_cast<uint8_t>(cursorColumn_));
      return;
    }
    if (r.ah() != 0x0E) return;
    switch (r.al()) {
      case 0x07: ++bells; break;
      // Moves the cursor without wiping the cell; erasing takes a blank written over it and a
      // second backspace.
      case 0x08: cursorColumn_ = std::max(0, cursorColumn_ - 1); break;
      // There is no scrolling: output past row 24 overwrites the last row.
      case 0x0A: cursorRow_ = std::min(24, cursorRow_ + 1); break;
      case 0x0D: cursorColumn_ = 0; break;
      default:
        // A cell is two bytes, so row 1, column 2 is at (80 + 2) * 2 = 164, with attribute 07h in
        // the high byte.
        machine_->memory().write16(0xB800, static_cast<uint16_t>((cursorRow_ * 80 + cursorColumn_) * 2),
                                   static_cast<uint16_t>(0x0700 | r.al()));
        if (++cursorColumn_ == 80) {
          cursorColumn_ = 0;
          cursorRow_ = std::min(24, cursorRow_ + 1);
        }
    }
  });
  // Signals end of interrupt to the interrupt controller, which otherwise holds back further timer
  // interrupts.
  mm.place({0x0020, kStubSegment}, "test timer", [this](Regs&) { machine_->out(0x20, 0x20); });
  mm.setVector(0x16, {0x0000, kStubSegment});
  mm.setVector(0x10, {0x0010, kStubSegment});
  mm.setVector(0x08, {0x0020, kStubSegment});
  for (int i = 0; i < 80 * 25; ++i) mm.memory().write16(0xB800, static_cast<uint16_t>(i * 2), 0x0720);
}

Regs DosMachine::call(uint8_t function, Regs r) {
  r.setAh(function);
  machine_->interrupt(0x21, r);
  return r;
}

uint8_t DosMachine::inDos() const {
  FarPtr p = machine_->dos().inDosAddress();
  return machine_->memory().read8(p.seg, p.off);
}

std::vector<Block> DosMachine::chain() const {
  std::vector<Block> blocks;
  const pc::Memory& mem = machine_->memory();
  uint32_t at = machine_->dos().firstMcb();
  // The position is 32 bits wide so that a damaged size cannot wrap it round to low memory and
  // loop.
  while (at < kArenaEnd) {
    auto seg = static_cast<uint16_t>(at);
    Block b{seg, static_cast<char>(mem.read8(seg, 0)), mem.read16(seg, 1), mem.read16(seg, 3), {}};
    for (uint16_t i = 8; i < 16 && mem.read8(seg, i); ++i) b.name.push_back(static_cast<char>(mem.read8(seg, i)));
    blocks.push_back(b);
    // Anything but M stops the walk, but the block is already recorded, so a wrong signature stays
    // visible to the check below.
    if (b.signature != 'M') break;
    // The size leaves out the header's own paragraph: a block at 0200h of size 10h is followed by
    // one at 0211h.
    at += b.size + 1u;
  }
  return blocks;
}

::testing::AssertionResult DosMachine::chainIsConsistent() const {
  std::vector<Block> blocks = chain();
  uint32_t at = kArenaStart;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    char expected = i + 1 == blocks.size() ? 'Z' : 'M';
    if (b.mcb != at) return ::testing::AssertionFailure() << "block " << i << " at " << b.mcb << ", expected " << at;
    if (b.signature != expected)
      return ::testing::AssertionFailure() << "block " << i << " signature " << b.signature;
    at += b.size + 1u;
  }
  if (at != kArenaEnd) return ::testing::AssertionFailure() << "the chain ends at " << at;
  return ::testing::AssertionSuccess();
}

std::string DosMachine::row(int r) const {
  std::string text;
  for (int c = 0; c < 80; ++c)
    text.push_back(static_cast<char>(machine_->memory().read8(0xB800, static_cast<uint16_t>((r * 80 + c) * 2))));
  // In a blank row the search gives npos, and npos + 1 wraps to 0, which yields an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void DosMachine::type(const std::string& text) {
  // The cast stops characters above 7Fh from spreading their sign into the scan code byte.
  for (char c : text) keys.push_back(static_cast<uint8_t>(c));
}

void DosMachine::hook(uint8_t n, std::function<void(Regs&)> before) {
  // Must be read before the vector is replaced, or the hook would call itself. Hooks on the same
  // vector stack up, the newest running first.
  FarPtr previous = machine_->vector(n);
  FarPtr at{nextHook_, 0xE100};
  nextHook_ = static_cast<uint16_t>(nextHook_ + 0x10);
  machine_->place(at, "test hook", [this, previous, before](Regs& r) {
    before(r);
    machine_->callAsInterrupt(previous, r);
  });
  machine_->setVector(n, at);
}

// The process id keeps test processes running side by side out of each other's folders.
MountedFolder::MountedFolder(DosMachine& d, const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("tx-" + name + "-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(path_);
  d.dos().mount('C', path_);
}

MountedFolder::~MountedFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string MountedFolder::read(const std::string& file) const {
  std::ifstream in(path_ / file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace dostest
