// LTXO: the viewer routine without mouse support.
#include "viewer/tx_view_ovr.hpp"
#include "viewer/view_routine.hpp"

namespace viewer {

void TxViewOvr(RoutineHost& host, std::string_view filNam, const int16_t& scrn, int16_t& erFlag,
               const int16_t& posFlag, const int16_t& bc, const int16_t& tc, const int16_t& lc) {
  erFlag = ViewRoutine(host, kRoutineOptions, {filNam, scrn, posFlag, {bc, tc, lc}});
}

}  // namespace viewer
