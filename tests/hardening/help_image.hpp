#pragma once
// The bytes of a well-formed help file, with the places of its records found
// through its own header and tables, so that a test can damage one field.
#include <cstdint>
#include <vector>

#include "helpfile/records.hpp"
#include "tests/support/help_book.hpp"

namespace hardening {

class HelpImage {
 public:
  explicit HelpImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  static HelpImage Of(const txtest::HelpBook& book) { return HelpImage(txtest::HelpFileBytes(book)); }

  std::vector<uint8_t>& bytes() { return bytes_; }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
  helpfile::FileHeader header() const;
  // Where the ScreenEntry of screen n lies, and the ScreenRecord it points to.
  uint32_t entryOf(int screen) const;
  uint32_t recordOf(int screen) const;
  // Where slot k (from 1) of screen n lies.
  uint32_t slotOf(int screen, int k) const { return recordOf(screen) + 11 + 4 * static_cast<uint32_t>(k - 1); }
  uint32_t linkEntryOf(int link) const;

  uint32_t get32(uint32_t at) const;
  void put8(uint32_t at, uint8_t value) { bytes_.at(at) = value; }
  void put16(uint32_t at, uint16_t value);
  void put32(uint32_t at, uint32_t value);

 private:
  std::vector<uint8_t> bytes_;
};

// ScreenHead and header offsets.
constexpr uint32_t kHeadLeft = 0, kHeadTop = 1, kHeadWidth = 2, kHeadLines = 3, kHeadSlotCount = 9;
constexpr uint32_t kScreenCountAt = 50, kNameIndexPosAt = 54, kScreenTablePosAt = 58, kLinkTablePosAt = 62;

}  // namespace hardening
