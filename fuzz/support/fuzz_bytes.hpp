#pragma once
// A fuzzer's input taken apart front to back: small numbers, then byte
// strings. Past the end every number reads as 0 and every string as empty,
// so any input, however short, is a valid one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace txfuzz {

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : bytes_(data, size) {}
  explicit FuzzBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool empty() const { return at_ >= bytes_.size(); }
  uint8_t byte() { return empty() ? 0 : bytes_[at_++]; }
  uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
  // At most `count` bytes.
  std::span<const uint8_t> take(size_t count);
  // Bytes up to the next `end` byte (which is skipped), or to the end.
  std::span<const uint8_t> takeUntil(uint8_t end);
  std::span<const uint8_t> rest() { return take(bytes_.size()); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

inline std::string AsText(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace txfuzz
