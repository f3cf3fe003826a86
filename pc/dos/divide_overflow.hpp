#pragma once
// The default handler of INT 0 (divide overflow) that DOS installs.
#include "pc/dos/kernel.hpp"

namespace pc {

void placeDivideOverflow(Kernel& kernel);

}  // namespace pc
