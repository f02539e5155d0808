// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
#pragma once

#include "runtime/l_types.h"

// The folders that own keys, as the table's sections name them.
enum KEY_OWNER : U32 {
  KEY_OWNER_RUNTIME,
  KEY_OWNER_PLATFORM,
  KEY_OWNER_UI,
  KEY_OWNER_SONAR,
  KEY_OWNER_SONAR_VIEW,
  KEY_OWNER_INSTRUMENTS,
  KEY_OWNER_NAV,
  KEY_OWNER_NAVDB,
  KEY_OWNER_CHART,
  KEY_OWNER_NETWORK,
  KEY_OWNER_RADAR,
  KEY_OWNER_AUTOPILOT,
  KEY_OWNER_ACCESSORIES,
  KEY_OWNER_NAVSCREENS,
};

// Writes the default of every key of the owner that has one in the table,
// with its attributes, at the priority given: at P_DEFAULT_SETTING a stored
// value wins, at P_NORMAL the factory default replaces it.
void H_KEY_vWriteDefaults(KEY_OWNER eOwner, U32 u32Priority);
