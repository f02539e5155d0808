// STAND-IN: the AIS screens answer from the pool and note the request.
#include "navscreens/t_nav_ais_screens_standin.h"

#include "generated/keys/g_keys_nav.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_standin_log.h"
#include "runtime/h_database.h"

BOOLEAN T_NAV_vAisTargetListSetup() {
  BOOLEAN bOn = FALSE, bValid = FALSE;
  const bool bOpen = H_DATABASE_bFetchBoolean(KEY_SAIS, &bOn, &bValid) && bValid && bOn &&
                     T_NMEA_u32GetAisNumOfTargets() > 0;
  T_NAV_STANDIN_vNotef("T_NAV_vAisTargetListSetup", "%d", bOpen ? 1 : 0);
  return bOpen ? TRUE : FALSE;
}

void T_NAV_EDIT_vAisLimitsSetUp() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vAisLimitsSetUp"); }
