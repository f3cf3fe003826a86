#pragma once
// terminfo's parameterised strings (cup, setaf, rep and the like) expanded
// by the host itself for the plain forms that terminal entries use: %p1 to
// %p9, %d, %c, %i, %{n}, arithmetic, comparisons, logic and %? %t %e %;.
// tiparm would read the format over again for each new set of parameters,
// and a frame needs dozens of them. A format with anything else (%s, %x,
// widths, variables, ...) is not expanded here: the caller asks tiparm.
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The format with these parameters (the rest 0), as tiparm gives it; none
// where the format uses what is not expanded here.
std::optional<std::string> expandPlainly(std::string_view format, int first, int second);

}  // namespace host
