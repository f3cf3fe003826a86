#pragma once
// The real-mode address space: 1 MiB plus the 64 KiB above it, as bytes.
// Vector table, BIOS data area, DOS arena and video memory all live here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace pc {

struct FarPtr {
  uint16_t off = 0;
  uint16_t seg = 0;
  uint32_t linear() const { return (uint32_t{seg} << 4) + off; }
  bool operator==(const FarPtr&) const = default;
};

class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;

  // Zeroed pages straight from the system: untouched memory costs no page
  // faults, so a machine boots without writing its whole address space.
  Memory() : bytes_(static_cast<uint8_t*>(std::calloc(kSize, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }

  static uint32_t linear(uint16_t seg, uint16_t off) { return (uint32_t{seg} << 4) + off; }

  uint8_t read8(uint16_t seg, uint16_t off) const { return bytes_[linear(seg, off)]; }
  uint16_t read16(uint16_t seg, uint16_t off) const {
    uint32_t a = linear(seg, off);
    return static_cast<uint16_t>(bytes_[a] | bytes_[a + 1] << 8);
  }
  uint32_t read32(uint16_t seg, uint16_t off) const;
  FarPtr readFar(uint16_t seg, uint16_t off) const {
    return {read16(seg, off), read16(seg, static_cast<uint16_t>(off + 2))};
  }
  void write8(uint16_t seg, uint16_t off, uint8_t v) { bytes_[linear(seg, off)] = v; }
  void write16(uint16_t seg, uint16_t off, uint16_t v) {
    uint32_t a = linear(seg, off);
    bytes_[a] = static_cast<uint8_t>(v);
    bytes_[a + 1] = static_cast<uint8_t>(v >> 8);
  }
  void write32(uint16_t seg, uint16_t off, uint32_t v);
  void writeFar(uint16_t seg, uint16_t off, FarPtr p) {
    write16(seg, off, p.off);
    write16(seg, static_cast<uint16_t>(off + 2), p.seg);
  }

  // Bulk access; offsets run on across segment boundaries (linear).
  void read(uint16_t seg, uint16_t off, std::span<uint8_t> out) const;
  void write(uint16_t seg, uint16_t off, std::span<const uint8_t> in);
  void fill(uint16_t seg, uint16_t off, size_t count, uint8_t v);
  // count words of v (low byte first), as REP STOSW stores them.
  void fillWords(uint16_t seg, uint16_t off, size_t count, uint16_t v);

  uint8_t& at(uint32_t linearAddress);
  uint8_t at(uint32_t linearAddress) const;
  // The whole address space as one buffer of kSize bytes (the processor maps it).
  uint8_t* base() { return bytes_.get(); }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace pc
