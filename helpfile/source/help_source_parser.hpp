#pragma once
// The help compiler's source format (docs/help-source.md): directives that
// give each screen its name, window, box, colours and auto linking, and TEXT
// blocks whose lines carry links to screens by name.
#include <string>
#include <string_view>
#include <vector>

#include "helpfile/help_data_writer.hpp"

namespace helpsource {

struct SourceError {
  int line = 0;  // from 1; 0 for the source as a whole
  std::string message;
};

struct ParsedSource {
  helpfile::HelpSource help;        // complete only when there are no errors
  std::vector<SourceError> errors;  // in the order of the source's lines
};

ParsedSource ParseHelpSource(std::string_view source);

}  // namespace helpsource
