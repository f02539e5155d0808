// Chart settings: defaults, chart select, custom-map switching, auto zoom
// and the temporary declutter.
#include "chart/t_chart_settings.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "chart/t_chart_image.h"
#include "chart/t_chart_layer.h"
#include "chart/t_chart_readb.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_generic.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_chart_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_phrases.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/language.h"
#include "runtime/model.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"

namespace {

using namespace T_CHART_PHRASES;

constexpr MENU_PRIORITY MENU_CHART_SELECT = static_cast<MENU_PRIORITY>(232);
constexpr U32 IMAGE_W = T_CHART_IMAGE_WIDTH;
constexpr U32 IMAGE_H = T_CHART_IMAGE_HEIGHT;
constexpr U32 SAT_LAND = PLOTSMITH_SAT_LAND;
constexpr U32 SAT_CONTOUR = PLOTSMITH_SAT_CONTOUR;
constexpr U32 AERIAL_BASE_INDEX = 2;  // folder kind 1 + 1
constexpr TICKS AUTOZOOM_PERIOD_MS = 1000;
constexpr double KMH_PER_MPH = 1.609344;

// Written by the chart task; read by the renderer in the same task and by
// tests.
std::mutex s_CustomLock;
T_CHART_CUSTOM_MAP s_Custom[2];  // [0] main and left panes, [1] right pane
std::atomic<U32> s_au32Folders[2];
std::atomic<U32> s_ActiveSide{1};
std::atomic<BOOLEAN> s_bInternalSecond{FALSE};

// Auto zoom.
TIMER_INFO* s_autozoomblk = nullptr;
std::atomic<BOOLEAN> s_bUpdateAutoZoomScale{FALSE};
S32 s32LastSpeedRange[3] = {0, 0, 0};  // newest first

// Declutter (navigation core's task; the chart task reads and ends it).
TIMER_INFO* s_clkChartDeclutter = nullptr;
std::atomic<BOOLEAN> s_bChartDeclutterEnable{FALSE};
std::atomic<U64> s_u64DeclutterEnd{0};
std::atomic<U64 (*)()> s_pfClock{nullptr};

U64 u64Now() {
  U64 (*pf)() = s_pfClock.load();
  return pf != nullptr ? pf() : L_CLOCK_qwGetTimeInMillis();
}

T_CHART_CUSTOM_MAP sStart() {
  T_CHART_CUSTOM_MAP c{};
  c.u32BaseLayer = 1;
  c.u8Alpha = 50;
  return c;
}

void vTestReset() {
  T_CHART_vResetSettingsState();
  s_pfClock = nullptr;
}
TEST_RESET(TEST_RESET_UI, vTestReset);

bool bRead(FOURCHARID id, U32* pu) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu, &bValid) && bValid;
}
U32 u32Or(FOURCHARID id, U32 u32Default) {
  U32 u = 0;
  return bRead(id, &u) ? u : u32Default;
}
bool bFlag(FOURCHARID id) {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(id, &b) && b != FALSE;
}

void vDefaultU32(FOURCHARID id, U32 u, U32 p) {
  (void)H_DATABASE_bUpdateEverythingU32(id, u, p, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
void vDefaultS32(FOURCHARID id, S32 s, U32 p) {
  (void)H_DATABASE_bUpdateEverythingS32(id, s, p, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
}
void vDefaultBoolean(FOURCHARID id, BOOLEAN b, U32 p) {
  (void)H_DATABASE_bUpdateEverythingBoolean(id, b, p, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
void vDefaultDepth(FOURCHARID id, double dFeet, double dMetres, U32 p) {
  const double d = MODEL_bDomesticModel() ? dConvertToInternal(dFeet, D_DEPTH, U_FEET)
                                          : dConvertToInternal(dMetres, D_DEPTH, U_METRES);
  (void)H_DATABASE_bUpdateEverythingFloat(id, static_cast<float>(d), p, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
}

// The card a switch works on: 0 or 1.
U32 u32SwitchCard(bool bRight, bool bBase) {
  if (bRight) {
    if (u32Or(KEY_CACR, 1) == 1 && (!bBase || bFlag(KEY_CSD1))) return 1;
  } else if (u32Or(KEY_SCSL, 0) == CHART_SELECT_TOPCHART) {
    return 1;
  }
  return s_au32Folders[0].load() > 0 ? 0 : 1;
}

void vRepoint(U32 u32Slot, U32 u32Kind) {
  U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(u32Slot, u32Kind, IMAGE_W, IMAGE_H);
}

// The base of a slot as the base switch sets it; writes the path text.
void vBaseOnSlot(U32 u32Slot, U32 BaseLayeridx, char* pcPath) {
  std::memset(pcPath, 0, T_CHART_PATH_SIZE);
  if (BaseLayeridx != 0) {
    char acId[4] = {};
    U_CHART_GENERIC_vGetFolderPathID(BaseLayeridx - 1, acId);
    vRepoint(u32Slot, BaseLayeridx - 1);
    std::snprintf(pcPath, T_CHART_PATH_SIZE, "%u%s", u32Slot, acId);
  } else {
    const U32 u32Other = 1 - u32Slot;
    const U32 u32Base = U_CHART_GENERIC_bIsChartCardValid(u32Other, PLOTSMITH_BASE) ? u32Other : u32Slot;
    vRepoint(u32Base, PLOTSMITH_BASE);
    std::snprintf(pcPath, T_CHART_PATH_SIZE, "%u", u32Base);
  }
  log_me("chart base layer %u on card %u: path %s", BaseLayeridx, u32Slot, pcPath);
}

void vAskRedraw() {
  s_stateMain.bBitmapUpdateAvailable = TRUE;
  s_stateLeft.bBitmapUpdateAvailable = TRUE;
  s_stateXMWeather.bBitmapUpdateAvailable = TRUE;
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vWriteAutoZoomKeys() {
  for (FOURCHARID id : {FOURCHARID(KEY_KZMC), FOURCHARID(KEY_KZLC), FOURCHARID(KEY_KTMC), FOURCHARID(KEY_KTLC)}) {
    (void)H_DATABASE_bUpdateValueU32(id, 0, P_NORMAL);
  }
  (void)H_DATABASE_bUpdateValueFloat(KEY_KSMC, 0.0f, P_NORMAL);
  (void)H_DATABASE_bUpdateValueFloat(KEY_KSLC, 0.0f, P_NORMAL);
}

// The pause after a manual zoom of one pane (KZMC/KTMC or KZLC/KTLC).
void vCountPause(FOURCHARID idZoomed, FOURCHARID idTicks) {
  if (u32Or(idZoomed, 0) != 1) return;
  const U32 u32Ticks = u32Or(idTicks, 0) + 1;
  (void)H_DATABASE_bUpdateValueU32(idTicks, u32Ticks, P_NORMAL);
  if (u32Ticks > static_cast<U32>(T_CHART_AUTOZOOM_PAUSE_TICKS - 1)) {
    s_bUpdateAutoZoomScale = TRUE;
    (void)H_DATABASE_bUpdateValueU32(idZoomed, 0, P_NORMAL);
    (void)H_DATABASE_bUpdateValueU32(idTicks, 0, P_NORMAL);
  }
}

void vAddChoice(const MENU_NAME pName, U32 u32Value, MENU_NAME* apNames, U32* au32Values, U32* pn) {
  apNames[*pn] = pName;
  au32Values[*pn] = u32Value;
  ++*pn;
}

}  // namespace

T_CHART_CUSTOM_MAP T_CHART_sCustomMap(BOOLEAN bRight) {
  std::lock_guard<std::mutex> guard(s_CustomLock);
  return s_Custom[bRight ? 1 : 0];
}

void T_CHART_vResetSettingsState() {
  {
    std::lock_guard<std::mutex> guard(s_CustomLock);
    s_Custom[0] = s_Custom[1] = sStart();
  }
  s_au32Folders[0] = s_au32Folders[1] = 0;
  s_ActiveSide = 1;
  s_bInternalSecond = FALSE;
  s_bUpdateAutoZoomScale = FALSE;
  s32LastSpeedRange[0] = s32LastSpeedRange[1] = s32LastSpeedRange[2] = 0;
  s_bChartDeclutterEnable = FALSE;
  s_u64DeclutterEnd = 0;
}

// ---- defaults ----
void T_CHART_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
  const U32 p = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  vDefaultU32(KEY_SCMB, 1, p);
  vDefaultBoolean(KEY_SCLG, FALSE, p);
  vDefaultBoolean(KEY_SCSS, TRUE, p);
  vDefaultU32(KEY_SCDL, 3, p);
  vDefaultDepth(KEY_SCSD, 15.0, 5.0, p);
  vDefaultS32(KEY_SCOT, 0, p);
  vDefaultS32(KEY_SCON, 0, p);
  vDefaultU32(KEY_SCSN, 1, p);
  vDefaultU32(KEY_SCHD, 0, p);
  vDefaultDepth(KEY_SCHR, 5.0, 2.0, p);
  vDefaultU32(KEY_SCHZ, 0, p);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_SCLO, 0.0f, p, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
  vDefaultU32(KEY_SCCL, 1, p);
  vDefaultU32(KEY_SCDC, 4, p);
  vDefaultU32(KEY_IPCG, 0, p);
  vDefaultU32(KEY_CCAB, 1, p);
  vDefaultU32(KEY_CCAO, 0, p);
  vDefaultU32(KEY_CALT, 50, p);
  vDefaultU32(KEY_CACR, 1, p);
  vDefaultU32(KEY_CARB, 1, p);
  vDefaultU32(KEY_CARO, 0, p);
  vDefaultU32(KEY_CART, 50, p);
  vDefaultU32(KEY_SCSL, 0, p);
  T_CHART_LAYER_vSetupDatabaseItems(bForceFactoryDefaults);
}

// ---- chart select ----
void T_CHART_vSetInternalSecondProduct(BOOLEAN bSecond) { s_bInternalSecond = bSecond; }

void T_CHART_vRegisterChartSelectMenuItem() {
  const bool b0 = T_CHART_READB_bIsChartCard(0) != FALSE;
  const bool b1 = T_CHART_READB_bIsChartCard(1) != FALSE;
  const U32 u32Select = u32Or(KEY_SCSL, 0);
  const bool bMissing = (!b0 && !b1 && u32Select >= 2) || (b0 && !b1 && (u32Select == 4 || u32Select == 5)) ||
                        (!b0 && b1 && (u32Select == 2 || u32Select == 3));
  if (bMissing) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SCSL, CHART_SELECT_AUTO, P_NORMAL);
    T_NAV_vSetNavUINote(&Card_Not_Found, nullptr, FALSE);
  }
  // The menu keeps the lists it is given: they live here, rebuilt under the
  // lock by whichever task registers the item.
  static MENU_NAME apNames[MAX_CHART_SELECTIONS];
  static U32 au32Values[MAX_CHART_SELECTIONS];
  static std::mutex s_ListLock;
  std::lock_guard<std::mutex> guard(s_ListLock);
  U32 n = 0;
  vAddChoice(&Select_Auto, CHART_SELECT_AUTO, apNames, au32Values, &n);
  if (b0 || b1)
    vAddChoice(s_bInternalSecond ? &Internal_Second : &Internal_First, CHART_SELECT_INTERNAL, apNames, au32Values, &n);
  if (b0) {
    vAddChoice(&Left_Chart_Card, CHART_SELECT_BOTTOMCHART, apNames, au32Values, &n);
    if (T_CHART_READB_bIsFishNChipCard(0))
      vAddChoice(&Left_FishNChip_Card, CHART_SELECT_BOTTOMFISHNCHIP, apNames, au32Values, &n);
  }
  if (b1) {
    vAddChoice(&Right_Chart_Card, CHART_SELECT_TOPCHART, apNames, au32Values, &n);
    if (T_CHART_READB_bIsFishNChipCard(1))
      vAddChoice(&Right_FishNChip_Card, CHART_SELECT_TOPFISHNCHIP, apNames, au32Values, &n);
  }
  (void)U_MENU_bRegisterMainSelectorMenu(&Chart_Select, &NAV_TEXT::Chart_Tab, MENU_CHART_SELECT, KEY_SCSL, n, apNames,
                                         au32Values, M_BASIC);
}

void T_CHART_vCallRegisterChartSelectMenuItem() { T_CHART_vRegisterChartSelectMenuItem(); }

// ---- custom maps ----
void T_CHART_vSetPlotsmithFolders(U32 nDevice, U32 u32Folders) {
  if (nDevice < 2) s_au32Folders[nDevice] = u32Folders;
}
U32 T_CHART_vGetPlotsmithMask(U32 nDevice) { return nDevice < 2 ? s_au32Folders[nDevice].load() : 0; }

void T_CHART_vBaseLayerSwitch(U32 BaseLayeridx, char* BaseChartPath, BOOLEAN bRight) {
  const U32 u32Slot = u32SwitchCard(bRight != FALSE, true);
  if (u32Slot == 0 || s_au32Folders[1].load() > 0) vBaseOnSlot(u32Slot, BaseLayeridx, BaseChartPath);
  vAskRedraw();
}

void T_CHART_vOverlaySwitch(U32 BaseLayeridx, U32 OverlayLayeridx, char* BaseChartPath, char* OverlayChartPath,
                            BOOLEAN bRight) {
  const U32 u32Slot = u32SwitchCard(bRight != FALSE, false);
  if (u32Slot == 0 || s_au32Folders[1].load() > 0) {
    if (OverlayLayeridx != 0) {
      char acId[4] = {};
      U_CHART_GENERIC_vGetFolderPathID(OverlayLayeridx, acId);
      vRepoint(u32Slot, OverlayLayeridx);
      std::memset(OverlayChartPath, 0, T_CHART_PATH_SIZE);
      std::snprintf(OverlayChartPath, T_CHART_PATH_SIZE, "%u%s", u32Slot, acId);
    } else {
      vBaseOnSlot(u32Slot, BaseLayeridx, BaseChartPath);
      std::memset(OverlayChartPath, 0, T_CHART_PATH_SIZE);
    }
  }
  vAskRedraw();
}

BOOLEAN T_CHART_bHandleCustomMapKey(FOURCHARID fcid, U32 u32Value) {
  const bool bRight = fcid == KEY_CARB || fcid == KEY_CARO || fcid == KEY_CART;
  const bool bBase = fcid == KEY_CCAB || fcid == KEY_CARB;
  const bool bOverlay = fcid == KEY_CCAO || fcid == KEY_CARO;
  const bool bAlpha = fcid == KEY_CALT || fcid == KEY_CART;
  if (fcid == KEY_CACR) {
    log_me("chart right card %u", u32Value);
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Base_Layer, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Overlay_Transparency, CHART_PLUS_CHART_VIEW_PRIORITY,
                                        SPLIT_RIGHT_WINDOW);
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Overlay_Layer, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    if (s_au32Folders[0].load() > 0 || s_au32Folders[1].load() > 0) {
      (void)H_DATABASE_bUpdateValueU32(KEY_CARB, u32Value, P_NORMAL);
    } else if (bFlag(KEY_CSD0) && bFlag(KEY_CSD1) && U_VIEW_eCurrentView() == CHART_PLUS_CHART_VIEW_PRIORITY) {
      T_CHART_vSwitchDualMMC(static_cast<SPLIT_WINDOW_TYPE>(s_ActiveSide.load()));
    }
    T_CHART_vReloadCharts(nCurrentLanguage(), TRUE);
    return TRUE;
  }
  if (!bBase && !bOverlay && !bAlpha) return FALSE;
  const FOURCHARID idBase = bRight ? FOURCHARID(KEY_CARB) : FOURCHARID(KEY_CCAB);
  const FOURCHARID idOverlay = bRight ? FOURCHARID(KEY_CARO) : FOURCHARID(KEY_CCAO);
  const FOURCHARID idAlpha = bRight ? FOURCHARID(KEY_CART) : FOURCHARID(KEY_CALT);
  std::unique_lock<std::mutex> guard(s_CustomLock);
  T_CHART_CUSTOM_MAP c = s_Custom[bRight ? 1 : 0];
  guard.unlock();
  const BOOLEAN bR = bRight ? TRUE : FALSE;
  if (bAlpha) {
    c.u8Alpha = static_cast<U8>(std::min<U32>(u32Value, 100) * 255 / 100);
    log_me("chart overlay alpha %u", c.u8Alpha);
  } else if (bBase) {
    if (u32Value == SAT_LAND || u32Value == SAT_CONTOUR) {
      T_CHART_vRequestInvalidateChartImages();
      T_CHART_vBaseLayerSwitch(AERIAL_BASE_INDEX, c.acBase, bR);
      c.u32SatelliteOption = u32Value == SAT_LAND ? 1 : 2;
      c.u32OverlayLayer = 1;
      c.u8Alpha = 255;
    } else {
      c.u32OverlayLayer = u32Or(idOverlay, 0);
      c.u32BaseLayer = u32Value;
      c.u8Alpha = u32Value == 1 ? 255 : static_cast<U8>(std::min<U32>(u32Or(idAlpha, 50), 100) * 255 / 100);
      T_CHART_vBaseLayerSwitch(c.u32BaseLayer, c.acBase, bR);
      c.u32SatelliteOption = 0;
    }
  } else {
    T_CHART_vRequestInvalidateChartImages();
    const U32 u32Base = u32Or(idBase, 1);
    if (u32Base == SAT_LAND || u32Base == SAT_CONTOUR) {
      c.u32SatelliteOption = u32Base == SAT_LAND ? 1 : 2;
    } else {
      c.u32SatelliteOption = 0;
      c.u32OverlayLayer = u32Value;
      T_CHART_vBaseLayerSwitch(c.u32BaseLayer, c.acBase, bR);
      T_CHART_vOverlaySwitch(c.u32BaseLayer, c.u32OverlayLayer, c.acBase, c.acOverlay, bR);
    }
  }
  guard.lock();
  s_Custom[bRight ? 1 : 0] = c;
  return TRUE;
}

void T_CHART_vSetActiveSide(U32 u32Side) { s_ActiveSide = u32Side; }
U32 T_CHART_u32ActiveSide() { return s_ActiveSide.load(); }

// ---- auto zoom ----
S32 T_CHART_s32GetSpeedRange(float fMph) {
  if (fMph < 6.0f) return 0;
  if (fMph <= 20.0f) return 1;
  if (fMph <= 49.0f) return 2;
  return 3;
}

BOOLEAN T_CHART_bCrossSpeedRange(S32 s32Range) {
  const S32 d = s32LastSpeedRange[2] - s32Range;
  if (s32Range == s32LastSpeedRange[0] && s32Range == s32LastSpeedRange[1] && (d == 1 || d == -1)) {
    s32LastSpeedRange[0] = s32LastSpeedRange[1] = s32LastSpeedRange[2] = s32Range;
    s_bUpdateAutoZoomScale = TRUE;
    return TRUE;
  }
  s32LastSpeedRange[2] = s32LastSpeedRange[1];
  s32LastSpeedRange[1] = s32LastSpeedRange[0];
  s32LastSpeedRange[0] = s32Range;
  return FALSE;
}

S32 T_CHART_s32GetAutoZoomScale() {
  static constexpr S32 as32Scale[] = {0, 13, 14, 15};
  const S32 r = s32LastSpeedRange[0];
  return r >= 0 && r <= 3 ? as32Scale[r] : 0;
}

void T_CHART_vAutoZoomOnOff(BOOLEAN bOn) {
  if (bOn) {
    s_bUpdateAutoZoomScale = TRUE;
    if (s_autozoomblk != nullptr)
      (void)L_TIMER_Start(s_autozoomblk, AUTOZOOM_PERIOD_MS, AUTOZOOM_PERIOD_MS, SEMA_CHART_AUTOZOOM_CHECK);
  } else if (s_autozoomblk != nullptr) {
    (void)L_TIMER_Stop(s_autozoomblk);
  }
  vWriteAutoZoomKeys();
}

void T_CHART_vInitAutoZoom() {
  if (s_autozoomblk == nullptr) s_autozoomblk = L_TIMER_Allocate();
  if (s_autozoomblk != nullptr && bFlag(KEY_SAZM)) {
    (void)L_TIMER_Start(s_autozoomblk, AUTOZOOM_PERIOD_MS, AUTOZOOM_PERIOD_MS, SEMA_CHART_AUTOZOOM_CHECK);
  }
}

void T_CHART_vTrackSpeedRange() {
  float fSpeed = 0.0f;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchFloat(KEY_ISOG, &fSpeed, &bValid) || !bValid) return;
  (void)T_CHART_bCrossSpeedRange(T_CHART_s32GetSpeedRange(static_cast<float>(fSpeed * 3.6 / KMH_PER_MPH)));
}

void T_CHART_vAutoZoomCheck() {
  vCountPause(KEY_KZMC, KEY_KTMC);
  vCountPause(KEY_KZLC, KEY_KTLC);
}

BOOLEAN T_CHART_bTakeUpdateAutoZoomScale() { return s_bUpdateAutoZoomScale.exchange(FALSE); }
BOOLEAN T_CHART_bUpdateAutoZoomScalePending() { return s_bUpdateAutoZoomScale.load(); }

// ---- temporary declutter ----
void T_CHART_vChartDeclutter() {
  BOOLEAN bIdle = FALSE;
  if (s_bChartDeclutterEnable.compare_exchange_strong(bIdle, TRUE)) {
    s_u64DeclutterEnd = u64Now() + T_CHART_DECLUTTER_MS;
    if (s_clkChartDeclutter == nullptr) s_clkChartDeclutter = L_TIMER_Allocate();
    if (s_clkChartDeclutter != nullptr) {
      (void)L_TIMER_Start(s_clkChartDeclutter, static_cast<TICKS>(T_CHART_DECLUTTER_MS), 0, SEMA_CHART_CHART_DECLUTTER);
    }
    T_CHART_vRequestInvalidateChartImages();
  }
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_CHART_vChartDeclutterHandleZoom() {
  if (!s_bChartDeclutterEnable.load()) return;
  if (s_clkChartDeclutter != nullptr) (void)L_TIMER_Stop(s_clkChartDeclutter);
  s_bChartDeclutterEnable = FALSE;
}

void T_CHART_vChartDeclutterTimeUp() {
  if (!s_bChartDeclutterEnable.load() || u64Now() < s_u64DeclutterEnd.load()) return;
  if (u32Or(KEY_SCDL, 3) == 4) {
    T_CHART_LAYER_vProcessLayerChange(KEY_JL00, (u32Or(KEY_SLAY, T_CHART_LAYER_DEFAULT_MASK) & 1u) ? TRUE : FALSE);
  }
  T_CHART_vRequestInvalidateChartImages();
  s_bChartDeclutterEnable = FALSE;
}

BOOLEAN T_CHART_bChartDeclutterRunning() { return s_bChartDeclutterEnable.load(); }
void T_CHART_vSetSettingsClock(U64 (*pfMillis)()) { s_pfClock = pfMillis; }
