/*
 * Binds the kit to its program's machine, which must outlive it.
 */
#include "screen/kit.hpp"

namespace screen {

Kit::Kit(pc::Machine& machine, uint16_t dataSegment) : machine_(machine), dataSegment_(dataSegment) {}

}  // namespace screen
