#pragma once
// The help data the benchmarks run over: screens of 20 lines with 10 links
// each; the first screen's links lead to the last screen, the others' to the
// first.
#include "helpfile/help_data_writer.hpp"

namespace txbench {

helpfile::HelpSource ManyScreens(int count);

}  // namespace txbench
