// STAND-IN: the radar's AIS flag is kept and nothing else.
#include "radar/t_radar_ais_standin.h"

#include <atomic>

namespace {
std::atomic<BOOLEAN> s_bAisConnected{FALSE};
}  // namespace

void T_RADAR_vSetAisConnected(BOOLEAN bConnected) { s_bAisConnected.store(bConnected); }
BOOLEAN T_RADAR_bStandInAisConnected() { return s_bAisConnected.load(); }
void T_RADAR_vStandInResetAis() { s_bAisConnected.store(FALSE); }
