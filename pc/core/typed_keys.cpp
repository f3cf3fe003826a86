/*
 * Queues typed keys with their terminal bytes, then matches words taken from the buffer against
 * them, oldest first.
 */
#include "pc/core/typed_keys.hpp"

#include <algorithm>

namespace pc {

void TypedKeys::stored(uint16_t key) {
  waiting_.push_back({key, std::exchange(typing_, {})});
  if (waiting_.size() > kMostWaiting) waiting_.pop_front();
}

void TypedKeys::takenFromBuffer(uint16_t bufferWord, uint16_t returned) {
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [bufferWord](const Stored& s) { return s.key == bufferWord; });
  if (it == waiting_.end()) return;
  lastBytes_ = std::move(it->bytes);
  // With A, B, C waiting, taking B leaves only C.
  waiting_.erase(waiting_.begin(), it + 1);
  ++handedOut_;
  // typedSince compares against the returned word, not bufferWord.
  lastHandedOut_ = returned;
}

}  // namespace pc
