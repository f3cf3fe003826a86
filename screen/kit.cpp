#include "screen/kit.hpp"

namespace tx {

Kit::Kit(pc::Machine& machine, uint16_t dataSegment) : machine_(machine), dataSegment_(dataSegment) {}

}  // namespace tx
