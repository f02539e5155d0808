// Contour-following paths; see the header. Path strings are copied with
// their length bounded by the 8-byte block and always terminated, whatever
// the caller's buffers held.
#include "chart/t_chart_ftc.h"

#include <cstring>

#include "chart/t_chart_settings.h"
#include "chart/u_chart_generic.h"
#include "generated/g_mutexes.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "ui/u_view.h"

namespace {

constexpr U32 IMAGE_W = 1024, IMAGE_H = 768;

void vCopyPath(char* pcDest, const char* pcSrc) {
  const size_t n = pcSrc != nullptr ? strnlen(pcSrc, T_CHART_FTC_PATH_SIZE - 1) : 0;
  if (n > 0) std::memcpy(pcDest, pcSrc, n);
  std::memset(pcDest + n, 0, T_CHART_FTC_PATH_SIZE - n);
}

U32 u32Kind(const char* pcPath) {
  U32 u32Device = 0, u32Kind = PLOTSMITH_BASE;
  char ac[T_CHART_FTC_PATH_SIZE];
  vCopyPath(ac, pcPath);
  U_CHART_GENERIC_vGetDeviceAndFolderPath(ac, &u32Device, &u32Kind);
  return u32Kind;
}

bool bDepthLayer(const char* pcPath) {
  const U32 k = u32Kind(pcPath);
  return k >= PLOTSMITH_ZP && k <= PLOTSMITH_ZP3;
}

// Empty, or a slot digit alone: the card's own lake chart.
bool bOwnLakeChart(const char* pcPath) {
  const size_t n = pcPath != nullptr ? strnlen(pcPath, T_CHART_FTC_PATH_SIZE) : 0;
  return n == 0 || (n == 1 && (pcPath[0] == '0' || pcPath[0] == '1'));
}

bool bCustomMaps() { return T_CHART_vGetPlotsmithMask(0) + T_CHART_vGetPlotsmithMask(1) > 0; }

// The right pane's paths when the chart+chart view's right side is active.
bool bRightPane() {
  return U_VIEW_eCurrentView() == CHART_PLUS_CHART_VIEW_PRIORITY && T_CHART_u32ActiveSide() == SPLIT_RIGHT_WINDOW;
}

void vRepoint(const char* pcPath) {
  char ac[T_CHART_FTC_PATH_SIZE];
  vCopyPath(ac, pcPath);
  U32 u32Device = 0, u32Kind = PLOTSMITH_BASE;
  L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
  U_CHART_GENERIC_vGetDeviceAndFolderPath(ac, &u32Device, &u32Kind);
  U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(u32Device, u32Kind, IMAGE_W, IMAGE_H);
}

void vCurrent(char* pcOut) {
  char ac[U_CHART_GENERIC_PATH_SIZE] = {};
  U_CHART_GENERIC_vGetCurrentPathName(ac);
  vCopyPath(pcOut, ac);
}

}  // namespace

void T_CHART_vSetPivoraPath(const char* path) {
  char acCurrent[T_CHART_FTC_PATH_SIZE];
  char acPath[T_CHART_FTC_PATH_SIZE];
  vCurrent(acCurrent);
  vCopyPath(acPath, path);
  if (std::strncmp(acCurrent, acPath, T_CHART_FTC_PATH_SIZE) == 0) return;
  vRepoint(acPath);
}

S32 T_CHART_vPrioritizeFTCPaths(const char* base, const char* overlay, char* first, char* second, BOOLEAN bRight) {
  char acBase[T_CHART_FTC_PATH_SIZE], acOverlay[T_CHART_FTC_PATH_SIZE];
  vCopyPath(acBase, base);
  vCopyPath(acOverlay, overlay);
  vCopyPath(first, acBase);
  vCopyPath(second, acOverlay);
  if (bDepthLayer(acBase)) return 1;
  const U32 u32Satellite = T_CHART_sCustomMap(bRight).u32SatelliteOption;
  const bool bOverlayFirst = u32Satellite == 1 || u32Satellite == 2 || bDepthLayer(acOverlay);
  if (bOverlayFirst) {
    vCopyPath(first, acOverlay);
    vCopyPath(second, acBase);
  }
  if (bOwnLakeChart(acBase)) return bOverlayFirst ? 2 : 1;
  return bOverlayFirst ? 1 : 0;
}

S32 T_CHART_nGetFTCPaths(char paths[2][T_CHART_FTC_PATH_SIZE]) {
  if (!bCustomMaps()) {
    // The one candidate goes where callers read the first one.
    vCurrent(paths[0]);
    vCopyPath(paths[1], "");
    return 1;
  }
  const BOOLEAN bRight = bRightPane() ? TRUE : FALSE;
  const T_CHART_CUSTOM_MAP cm = T_CHART_sCustomMap(bRight);
  return T_CHART_vPrioritizeFTCPaths(cm.acBase, cm.acOverlay, paths[0], paths[1], bRight);
}

BOOLEAN T_CHART_bUpdateFTCPossibilities(const char* base, const char* overlay, char* current) {
  const char* pcTarget = nullptr;
  if (bDepthLayer(base)) {
    pcTarget = base;
  } else if (bDepthLayer(overlay)) {
    pcTarget = overlay;
  } else if (bOwnLakeChart(base)) {
    pcTarget = base;
  } else {
    return FALSE;
  }
  char acTarget[T_CHART_FTC_PATH_SIZE];
  vCopyPath(acTarget, pcTarget);
  if (std::strncmp(acTarget, current, T_CHART_FTC_PATH_SIZE) != 0) {
    vRepoint(acTarget);
    vCopyPath(current, acTarget);
  }
  return TRUE;
}

BOOLEAN T_CHART_bIsFTCPossible(char* current) {
  char acCurrent[T_CHART_FTC_PATH_SIZE];
  vCurrent(acCurrent);
  BOOLEAN bPossible = TRUE;
  if (bCustomMaps()) {
    const T_CHART_CUSTOM_MAP cm = T_CHART_sCustomMap(bRightPane() ? TRUE : FALSE);
    bPossible = T_CHART_bUpdateFTCPossibilities(cm.acBase, cm.acOverlay, acCurrent);
  }
  vCopyPath(current, acCurrent);
  log_me("contour following %s on path \"%s\"\n", bPossible ? "possible" : "not possible", acCurrent);
  return bPossible;
}
