#pragma once
// Where DOS keeps its own data and entry points in segment 0070h, and where
// the memory arena lies.
#include <cstdint>

namespace pc::dosdata {

constexpr uint16_t kInDos = 0x0020;        // the InDOS byte
constexpr uint16_t kListOfLists = 0x0028;  // the word just before it holds the first MCB segment
constexpr uint16_t kDefaultDta = 0x0080;   // 128 bytes, the DTA while no program runs
constexpr uint16_t kCaseMap = 0x0200;      // the country's case map routine and its table (90h bytes)
constexpr uint16_t kOutputCharacter = 0x02A0;  // a character function 02h writes to a redirected output
constexpr uint16_t kFcbName = 0x02B0;      // "D:NAME.EXT" of an FCB, for the handle functions (16 bytes)
constexpr uint16_t kFcbNewName = 0x02C0;   // the new name of an FCB rename (16 bytes)
constexpr uint16_t kFcbSearch = 0x02D0;    // the handle search's DTA behind the FCB search (43 bytes)

// Entry point of DOS's handler for INT n (20h..2Fh), below offset 1000h.
constexpr uint16_t entryOf(uint8_t n) { return static_cast<uint16_t>(0x0100 + (n - 0x20) * 4); }

constexpr uint16_t kArenaStart = 0x0200;  // the first memory control block
constexpr uint16_t kArenaEnd = 0xA000;    // the arena ends below video memory

// Owner word of an MCB: 0 free, 8 DOS itself; otherwise the owning PSP.
constexpr uint16_t kFree = 0;
constexpr uint16_t kDosOwner = 8;

}  // namespace pc::dosdata
