#pragma once
// Where the engine keeps its data in emulated memory. A second run of the same
// program reads a resident copy's values at these same offsets in the copy's
// segments, so the offsets are fixed for every program that uses the engine.
//
// Code segment, offsets 0000h-00FFh (the engine's):
//   0000h EngineState (42h bytes, fields packed in the order below)
//   0080h the interrupt handlers, 4 bytes apart (see kHandlerOffset)
//   00C0h the pop-up routine's entry
// Data segment, offsets 0000h-007Fh (the engine's):
//   0000h InstanceData (1Dh bytes, fields packed in the order below)
//   0020h the ResidentId text, at most kResidentIdCapacity characters
// A program's code block must therefore be at least 10h paragraphs, and its
// own data begins at offset 0080h of its data segment.
#include <array>
#include <cstddef>
#include <cstdint>

namespace resident::engine_layout {

// ---- EngineState, in the code segment ----
constexpr uint16_t kOldVectors = 0x00;  // 11 far pointers, in kHookedVectors order
constexpr uint16_t kInDosFlag = 0x2C;
constexpr uint16_t kPopUpEntry = 0x30;
constexpr uint16_t kCallerStackSeg = 0x34;
constexpr uint16_t kCallerStackPtr = 0x36;
constexpr uint16_t kInt25Flags = 0x38;
constexpr uint16_t kInt26Flags = 0x3A;
constexpr uint16_t kBiosBusy = 0x3C;
constexpr uint16_t kActive = 0x3D;
constexpr uint16_t kDosConsoleCall = 0x3E;
constexpr uint16_t kHotScan = 0x3F;
constexpr uint16_t kHotShift = 0x40;
constexpr uint16_t kPendingTicks = 0x41;
constexpr uint16_t kEngineStateSize = 0x42;

// ---- InstanceData, in the data segment ----
constexpr uint16_t kOwnPsp = 0x00;
constexpr uint16_t kExitCode = 0x02;
constexpr uint16_t kMainStackPointer = 0x03;
constexpr uint16_t kResidentFlag = 0x05;
constexpr uint16_t kStackSwitched = 0x07;
constexpr uint16_t kLastError = 0x09;
constexpr uint16_t kSavedInt24 = 0x0B;
constexpr uint16_t kCallerPsp = 0x0F;
constexpr uint16_t kCallerDta = 0x11;
constexpr uint16_t kEngineCodeSeg = 0x15;
constexpr uint16_t kMcbCursor = 0x17;
constexpr uint16_t kResidentIdLength = 0x19;
constexpr uint16_t kResidentIdPointer = 0x1B;
constexpr uint16_t kInstanceDataSize = 0x1D;

constexpr uint16_t kResidentIdText = 0x20;
constexpr uint16_t kResidentIdCapacity = 0x60;
constexpr uint16_t kEngineDataEnd = kResidentIdText + kResidentIdCapacity;

// ---- code addresses, in the code segment ----
// The vectors the engine hooks, in the order of their oldVectors slots.
constexpr std::array<uint8_t, 11> kHookedVectors = {0x08, 0x09, 0x10, 0x13, 0x14, 0x16,
                                                    0x17, 0x21, 0x25, 0x26, 0x28};
constexpr uint16_t kFirstHandler = 0x80;
constexpr uint16_t kCriticalErrorHandler = kFirstHandler + 4 * kHookedVectors.size();
constexpr uint16_t kPopUpRoutineEntry = 0xC0;
constexpr uint16_t kEngineCodeEnd = 0x100;

// The slot of a hooked vector in oldVectors and the offset of its handler.
constexpr int SlotIndex(uint8_t vector) {
  for (int i = 0; i < static_cast<int>(kHookedVectors.size()); ++i)
    if (kHookedVectors[static_cast<std::size_t>(i)] == vector) return i;
  return -1;
}
constexpr uint16_t OldVectorSlot(uint8_t vector) { return static_cast<uint16_t>(kOldVectors + 4 * SlotIndex(vector)); }
constexpr uint16_t HandlerOffset(uint8_t vector) {
  return static_cast<uint16_t>(kFirstHandler + 4 * SlotIndex(vector));
}

// Marks of the engine's flags.
constexpr uint8_t kYes = 0xFF;
constexpr uint16_t kStackSwitchedMark = 0x3FFF;
constexpr uint16_t kNotHooked = 0xFFFF;
constexpr uint8_t kCountdownTicks = 18;

}  // namespace resident::engine_layout
