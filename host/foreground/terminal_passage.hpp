#pragma once
// The child's terminal in a terminal host: its model, and the child's output
// on its way to the real terminal, filtered (see output_filter.hpp) and kept
// until the host takes it, fed to the model on the way; of a long run of plain lines only those that can still
// show, as the model takes them. Where the child switched screens, the terminal is
// repainted from the model instead. The last glyph of each slice is fed
// apart to learn from the model's cursor whether it left a wrap pending
// (libvterm does not tell): a glyph that fills the last column leaves the
// cursor where it was. Output the host drops (a resident program is on the
// screen) leaves its rows to be repainted from the model when the screen is
// the child's again. It is the part of a child's screen
// (host/child_screen.hpp) that the screen switch takes; the program it
// belongs to gives the rest.
#include <string>
#include <utility>
#include <vector>

#include "host/child_screen.hpp"
#include "host/foreground/c1_controls.hpp"
#include "host/foreground/output_filter.hpp"
#include "host/foreground/terminal_model.hpp"

namespace foreground {

class TerminalPassage : public host::ChildScreen {
 public:
  // The model's size; sender gets what the model sends to the child.
  TerminalPassage(int columns, int rows, TerminalModel::Sender sender)
      : model_(columns, rows, std::move(sender)),
        filter_(rows),
        pendingRows_(static_cast<size_t>(rows)),
        staleRows_(static_cast<size_t>(rows)) {}

  TerminalModel& model() { return model_; }
  const TerminalModel& model() const { return model_; }

  // Feeds a slice of the child's output to the model and keeps it for the
  // terminal, its C1 controls in ESC form (c1_controls.hpp).
  void feed(const char* bytes, size_t size);
  // The same to the model alone, where no terminal shows the child.
  void feedModel(const char* bytes, size_t size);
  // The rows the model changed with the output kept (one flag a row).
  void noteChangedRows(const std::vector<bool>& rows);

  host::TerminalSize size() const override { return {model_.rows(), model_.columns()}; }
  // The model takes the new size; the output kept is dropped and every row
  // is to be repainted, as the terminal resized shows what it likes.
  void resize(host::TerminalSize size) override;

  std::string takeOutput() override;
  void dropOutput() override;
  // What the painter may write over (see child_repaint.hpp).
  void leaveToPainter(std::string& out) override;
  // The rows given, and those of output dropped or kept, from the model;
  // then the child's state. The output kept is dropped.
  void giveBack(const std::vector<bool>& rows, std::string& out) override;

  const TerminalModes& modes() const { return filter_.modes(); }

 private:
  void feedShown(const char* bytes, size_t size);

  TerminalModel model_;
  C1Controls c1_;
  OutputFilter filter_;
  std::string output_;
  std::vector<bool> pendingRows_;  // rows the output kept changes
  std::vector<bool> staleRows_;    // rows changed by output dropped
};

}  // namespace foreground
