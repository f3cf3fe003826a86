#pragma once
// The keys the user typed (at the terminal or in the key script), told apart
// from keys DOS code made up. Any DOS code can write the BIOS keyboard
// buffer, its pointers and the shift flags, call the BIOS keyboard interrupt
// itself, or hook INT 09h and INT 16h and return words of its own; none of
// that reaches this record, which lives outside the PC's memory.
//
// The machine marks each scan code the host delivers to the keyboard
// controller; the BIOS keyboard interrupt takes that mark once, puts the
// modifier bits of the shift flags back as typed scan codes left them, and
// records the key it stores for it. The BIOS read service counts each
// recorded key it hands out. A reader that must act only on typed keys (the
// DOS line input, a Linux program's keys) notes the count before its INT 16h
// call and asks afterwards whether the word it got is the typed key the
// BIOS handed out meanwhile. A resident program can still hold back typed
// keys (as it takes its hot key), but cannot add, repeat, change or reorder
// one.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace pc {

class TypedKeys {
 public:
  // The Shift, Ctrl and Alt bits of the shift flags at 0040:0017h.
  static constexpr uint8_t kModifierBits = 0x0F;

  // ---- the keyboard controller and the BIOS keyboard interrupt ----
  void scanDelivered() { scanWaiting_ = true; }
  // True once for each scan code the host delivered.
  bool takeDeliveredScan() { return std::exchange(scanWaiting_, false); }
  // The modifier bits as typed scan codes left them.
  uint8_t modifiers() const { return modifiers_; }
  void setModifiers(uint8_t flags) { modifiers_ = flags & kModifierBits; }
  // The bytes a terminal sent for the key whose scan codes come next; the
  // first key stored for a typed scan code carries them.
  void typing(std::string bytes) { typing_ = std::move(bytes); }
  // Whether the key being typed has bytes and has not yet stored its key.
  bool awaitsItsKey() const { return !typing_.empty(); }
  // The BIOS stored the key of a typed scan code in its buffer.
  void stored(uint16_t key);
  // The BIOS emptied its buffer.
  void cleared() { waiting_.clear(); }

  // ---- the BIOS read service ----
  // The service took the word bufferWord from the buffer and returns it as
  // returned; a typed key when it is one of those stored and not yet handed
  // out (those stored before it were passed over: they are not handed out
  // any more).
  void takenFromBuffer(uint16_t bufferWord, uint16_t returned);

  // ---- readers ----
  uint64_t handedOut() const { return handedOut_; }
  // Whether key is the typed key the BIOS handed out since the count was
  // handedOutBefore.
  bool typedSince(uint64_t handedOutBefore, uint16_t key) const {
    return handedOut_ != handedOutBefore && lastHandedOut_ == key;
  }
  // The bytes the terminal sent for the typed key handed out last; empty
  // for a key of a key script.
  const std::string& bytesHandedOut() const { return lastBytes_; }

 private:
  // As many as the BIOS buffer holds: keys taken from it behind the read
  // service's back leave no record older than that.
  static constexpr size_t kMostWaiting = 15;

  struct Stored {
    uint16_t key;
    std::string bytes;
  };

  bool scanWaiting_ = false;
  uint8_t modifiers_ = 0;
  std::string typing_;          // the bytes of the key being typed
  std::deque<Stored> waiting_;  // stored, not yet handed out, oldest first
  uint64_t handedOut_ = 0;
  uint16_t lastHandedOut_ = 0;
  std::string lastBytes_;
};

}  // namespace pc
