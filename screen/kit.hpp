#pragma once
// The text-screen and input kit of one program: direct video memory
// operations on character/attribute cells, keyboard and mouse input, and
// field editing. Everything goes through the machine as a DOS program's
// would: video memory, the CRT status port, and INT 10h, 16h, 21h and 33h.
//
// Rows and columns are 1-based, rectangles are top, left, bottom, right
// inclusive. In operations that write characters, attribute 255 keeps the
// attributes on the screen; a page of -1 is the active display page.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/core/machine.hpp"
#include "screen/types.hpp"
#include "screen/video_memory.hpp"

namespace screen {

class Kit {
 public:
  // dataSegment: the program's data segment, handed to the mouse driver by MouseCall.
  Kit(pc::Machine& machine, uint16_t dataSegment);

  const VideoState& videoState() const { return video_; }
  const MouseSetup& mouseSetup() const { return mouse_; }

  // ---- video primitives ----
  MonitorType DetectMonitor();
  // Copies the rectangle of the active page into buffer (at most buffer.size() cells).
  void SaveRect(int top, int left, int bottom, int right, std::span<uint16_t> buffer);
  void RestoreRect(int top, int left, int bottom, int right, std::span<const uint16_t> buffer);
  // boxType 1 single, 2 double, 3 double horizontal, 4 double vertical; any
  // other value is the character of all eight border positions.
  void DrawBox(int top, int left, int bottom, int right, int boxType, int attribute, int page);
  void FillRect(int top, int left, int bottom, int right, int attribute, int page);
  // Attributes only; 255 is written like any other attribute.
  void PaintRect(int top, int left, int bottom, int right, int attribute);
  // Writes text at the cursor of the active page, running on from row to row.
  void PrintAttr(std::string_view text, int attribute);
  // lines[0] goes to the cursor row of the page, lines[1] to the row below...;
  // each row shows width characters from 1-based position firstChar, padded
  // with blanks. Rows beyond the end of lines are written as blanks.
  void PrintLines(std::span<const std::string> lines, int rowCount, int firstChar, int width, int attribute, int page);
  // Overwrites the characters of text with those of text.size() cells from (row, column).
  void ReadScreenText(int row, int column, std::string& text, int page);
  CursorState GetCursor();
  void SetCursor(CursorState cursor);
  uint8_t PeekByte(uint16_t segment, uint16_t offset);
  // The cursor position (1-based) and the cursor shape on the active page, one at a time.
  void MoveCursor(int row, int column);
  void SetCursorShape(uint16_t shape);

  // ---- keyboard ----
  // Through the BIOS (INT 16h); never waits.
  KeyCode ReadKey();
  // Through DOS standard input (INT 21h 0Bh and 07h), a-z folded to A-Z; never waits.
  KeyCode ReadConsoleKey();

  // ---- mouse (inert until MouseInit has found a driver) ----
  int MouseInit();
  void MouseShow();
  void MouseHide();
  void MouseState(int& column, int& row, int& buttons);
  void MousePresses(int button, int& status, int& count, int& x, int& y);
  // foreground: -1 kept, -2 inverted, 0-15 that colour; background: -1 kept,
  // -2 inverted, otherwise (value AND 7).
  void MouseTextCursor(int foreground, int background);
  void MouseSetPosition(int x, int y);
  void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);

  // ---- field editing and direct printing ----
  // Writes text at (row, column) of page 0 of an 80-column screen, every cell in attribute.
  void PrintAt(std::string_view text, int row, int column, int attribute);
  // Lets the user overwrite field in place at the cursor until Enter or Esc.
  void EditField(std::string& field, int attribute);

 private:
  // The page an operation works on: where its cells lie and how long a row is.
  struct Page {
    VideoMemory memory;
    uint16_t bytesPerRow;
    int number;  // the display page
    uint16_t offset(int row, int column) const {
      return static_cast<uint16_t>((row - 1) * bytesPerRow + (column - 1) * 2);
    }
  };
  struct VideoMode {
    int columns;
    int activePage;
  };

  VideoMode readVideoMode();
  Page pageOf(const VideoMemory& adapter, int page);
  Page detectedPage(int page);  // on VideoState, detecting first when needed
  VideoMemory boxAdapter();     // the adapter as DrawBox and PrintAt find it

  bool monochromeCrtc() const;
  bool detectHercules();
  MonitorType detectFromDisplayCombination();
  MonitorType detectFromEgaInformation();
  MonitorType detectRemaining();

  uint8_t readConsoleCharacter();
  pc::Regs callMouse(uint16_t function);
  bool hasSevenPixelRows();
  // INT 10h function 03h on a page: the 0-based position in DX, the shape in CX.
  pc::Regs readCursor(int pageNumber);
  void editKey(std::string& field, size_t& i, KeyCode key);

  pc::Machine& machine_;
  uint16_t dataSegment_;
  VideoState video_;
  MouseSetup mouse_;
};

}  // namespace screen
