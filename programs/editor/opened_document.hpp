#pragma once
// What the editor opens and saves back: a help file, or the help data bound
// into a viewer program (saved back into the same program, its hot key and
// name kept), a help source (.TXH, compiled on the way in and written back
// as source), or a new file. A file is read whole and its help data checked
// against the file's size before anything is shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "programs/editor/document_files.hpp"
#include "programs/editor/help_document.hpp"

namespace editor {

struct OpenedDocument {
  std::vector<EditScreen> screens;
  std::vector<uint8_t> program;  // a bound program's bytes in front of its help data; empty for a help file
  uint16_t hotKey = 0;
  std::string hotKeyName;        // a resident viewer's; "" for a stand-alone viewer's
  bool isNew = false;            // no file of that name yet
  bool isSource = false;         // a help source, saved as source
  std::vector<std::string> sourceErrors;  // NAME:LINE: message, as the compiler says them

  bool bound() const { return !program.empty(); }
};

// "" and the document, or the words for why the file cannot be edited.
std::string OpenDocument(DocumentFiles& files, std::string_view name, OpenedDocument& document);

// The file's bytes with these screens, as the help compiler (and the binder,
// for a bound program) writes them.
std::vector<uint8_t> DocumentBytes(const OpenedDocument& document, const std::vector<EditScreen>& screens);

// The help source of these screens, as the compiler's --decompile writes it.
std::vector<uint8_t> SourceBytes(const std::vector<EditScreen>& screens);

// Whether a DOS name is a help source's (extension TXH).
bool IsSourceName(std::string_view name);

// The words for a DOS error code of a file operation.
std::string DosErrorWords(uint16_t error);

}  // namespace editor
