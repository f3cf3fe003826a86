/*
 * Hands out views into the input, not copies, so the input must outlive them. Both methods clamp
 * the position to the length.
 */
#include "fuzz/support/fuzz_bytes.hpp"

#include <algorithm>

namespace txfuzz {

std::span<const uint8_t> FuzzBytes::take(size_t count) {
  size_t n = std::min(count, bytes_.size() - std::min(at_, bytes_.size()));
  std::span<const uint8_t> part = bytes_.subspan(std::min(at_, bytes_.size()), n);
  at_ += n;
  return part;
}

std::span<const uint8_t> FuzzBytes::takeUntil(uint8_t end) {
  size_t from = std::min(at_, bytes_.size());
  auto stop = std::find(bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_.end(), end);
  size_t n = static_cast<size_t>(stop - bytes_.begin()) - from;
  // From 2 with the end byte at 5, n is 3 and reading resumes at 6.
  at_ = from + n + (stop == bytes_.end() ? 0 : 1);
  return bytes_.subspan(from, n);
}

}  // namespace txfuzz
