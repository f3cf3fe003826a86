#pragma once
// The child's output on its way to a real terminal: filtered (see
// output_filter.hpp) and kept until the terminal host takes it, fed to the
// model on the way; of a long run of plain lines only those that can still
// show, as the model takes them. Where the child switched screens, the terminal is
// repainted from the model instead. The last glyph of each slice is fed
// apart to learn from the model's cursor whether it left a wrap pending
// (libvterm does not tell): a glyph that fills the last column leaves the
// cursor where it was. Output the host drops (a resident program is on the
// screen) leaves its rows to be repainted from the model when the screen is
// the child's again.
#include <string>
#include <vector>

#include "host/foreground/output_filter.hpp"
#include "host/foreground/terminal_model.hpp"

namespace foreground {

class TerminalPassage {
 public:
  explicit TerminalPassage(int rows) : pendingRows_(static_cast<size_t>(rows)), staleRows_(static_cast<size_t>(rows)) {}

  // Feeds a slice of the child's output to the model and keeps it for the
  // terminal.
  void feed(TerminalModel& model, const char* bytes, size_t size);
  // The rows the model changed with the output kept (one flag a row).
  void noteChangedRows(const std::vector<bool>& rows);

  // The output kept, taken.
  std::string takeOutput();
  // The output kept will not be shown.
  void dropOutput();
  // What the painter may write over (see child_repaint.hpp).
  std::string leaveToPainter() const;
  // The rows given, and those of output dropped or kept, from the model;
  // then the child's state. The output kept is dropped.
  std::string giveBack(const TerminalModel& model, const std::vector<bool>& rows);

  const TerminalModes& modes() const { return filter_.modes(); }

 private:
  void feedShown(TerminalModel& model, const char* bytes, size_t size);

  OutputFilter filter_;
  std::string output_;
  std::vector<bool> pendingRows_;  // rows the output kept changes
  std::vector<bool> staleRows_;    // rows changed by output dropped
};

}  // namespace foreground
