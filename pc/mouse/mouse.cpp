#include "pc/mouse/mouse.hpp"

namespace pc {

MouseDriver::MouseDriver(Machine& machine) : machine_(machine) {}

void MouseDriver::install() { (void)machine_; }

}  // namespace pc
