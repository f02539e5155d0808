// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code.
// Every owner's keys; a module includes the headers of the owners whose
// keys it uses (generated/keys/g_keys_<owner>.h), so that it is rebuilt only
// when they change.
#pragma once

#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_autopilot.h"
#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_navscreens.h"

// The whole table, in owner order, for walks and checks.
constexpr U32 KEY_TABLE_ROWS = 844;
extern const DB_KEY_ROW g_asKeyRows[KEY_TABLE_ROWS];
