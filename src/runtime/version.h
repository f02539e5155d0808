// Software version: the version this build runs (7.660), the texts shown for
// it, and whether it differs from the version that last ran (settings key
// SFVR, stored by the settings-file task).
#pragma once

#include "l_types.h"

constexpr U32 VERSION_NUMBER = 7660;  // shown as 7.660

struct VERSION_INFO {
  char version[20];  // "7.660"
  char date[20];     // build date
  char speed[10];    // processor speed, "550Mhz"
  char rev[10];      // hardware revision (CREV) in decimal, or "---"
};

// Compares SFVR with this version and, when it differs, stores this version
// (priority 2) and returns TRUE. Called once by the start-up task after the
// settings are loaded.
[[nodiscard]] BOOLEAN VERSION_bDetectVersionChange();
[[nodiscard]] BOOLEAN VERSION_bIsVersionChanged();
[[nodiscard]] BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement();
// The one VERSION_INFO of the process, filled anew on every call.
[[nodiscard]] VERSION_INFO* VERSION_pversion_infoGetCurrentVersion();
