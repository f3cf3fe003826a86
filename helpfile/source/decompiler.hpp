#pragma once
// Turns help data back into help source, so that existing help files can be
// read and edited. Compiling the source gives the same screens; where the
// data holds something the source cannot say as it stands (a link running
// past its window, overlapping links, links out of reading order), a warning
// says so.
#include <string>
#include <vector>

#include "helpfile/help_data_writer.hpp"

namespace helpsource {

std::string DecompileHelpSource(const helpfile::HelpSource& help, std::vector<std::string>& warnings);

}  // namespace helpsource
