// Radar view drawing: the layers of the radar view (the radar pane, its info
// layer, the adjustment overlay, the message box and the blinking standby and
// simulation notes) and the readout boxes the info code also draws. Everything
// here runs in the view task while it composes a frame, reading the radar
// view task's state; the two things both tasks write are locked: the view's
// copy of the radar image (drawn whole under its lock, so no frame shows half
// of one image) and the static background of rings and bearing scale, which
// the radar view task redraws when the range or a ring setting changes.
//
// Every pane is drawn inside its own rectangle: the bitmap's clip is narrowed
// to the pane for the whole call, so lines and circles that reach past it
// never touch the chart pane beside the radar.
#include "radar/t_radar_view_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numbers>

#include "chartlib/gr_rotcontext.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_nav_overlay_text.h"
#include "generated/phrases/g_phrases_t_radar_draw_phrases.h"
#include "generated/phrases/g_phrases_t_radar_phrases.h"
#include "nav/t_nav_ais_view.h"
#include "nav/t_nav_overlay.h"
#include "radar/t_radar_view.h"
#include "runtime/h_key.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "ui/g_arc.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_circle.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_pixel.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_dialog.h"

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// RGB565 colours of the sample values, by palette; palette 0 is not offered.
constexpr COLOR s_aRadarColorPalette[4][RADAR_PALETTE_ENTRIES] = {
    {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xC618},
    {0x0000, 0xFFE2, 0xFFE2, 0xFFE2, 0xFFE2, 0xFFE2, 0xFFE2, 0x4F2B, 0xC618},
    {0x0000, 0x23E5, 0x23E5, 0x23E5, 0x6705, 0x6705, 0x6705, 0xFFE5, 0xC618},
    {0x0000, 0x43A2, 0x45E2, 0x4765, 0xFF05, 0xFFE5, 0xC005, 0xF800, 0xC618},
};

// EBL/VRM pairs 1 and 2: colour, and the dashes drawn while the pair is edited.
constexpr COLOR s_u32EblVrmColor[2] = {0x6E7E, 0x6418};
constexpr float s_fEblVrmDashLength[2] = {14.0f, 5.0f};
constexpr float s_fEblVrmDashPlusSpaceLength[2] = {18.0f, 10.0f};

constexpr COLOR COLOR_RANGE_RING = 0x8618;
constexpr COLOR COLOR_HEADING_LINE = 0x0700;
constexpr COLOR COLOR_HEADING_ADJUST = 0xB596;
constexpr COLOR COLOR_ADJUST_WHITE = 0xFFFF;
// Colour-table entries: the cursor line, the readout frames and texts, the
// blanked-sector limits, and the note boxes.
constexpr U32 COLOR_ENTRY_CURSOR_LINE = 21;
constexpr U32 COLOR_ENTRY_FRAME = 32;
constexpr U32 COLOR_ENTRY_GREY_LINE = 33;
constexpr U32 COLOR_ENTRY_OUTER = 35;
constexpr U32 COLOR_ENTRY_SECTOR_LIMIT = 36;
constexpr U32 COLOR_ENTRY_NOTE_FILL = 128;
constexpr U32 COLOR_ENTRY_NOTE_OUTLINE = 130;
constexpr U32 COLOR_ENTRY_NOTE_TEXT = 131;
// The blanking fill's alpha per colour palette, as the system's fill picture.
constexpr U32 RADAR_BLANK_FILL_ALPHA_VECTOR = 0x00606060;

constexpr U32 READOUT_MIN_WIDTH = 133;
constexpr S32 LOWER_BOX_HEIGHT = 49;
constexpr S32 UPPER_BOX_HEIGHT = 45;
constexpr S32 MESSAGE_BOX_WIDTH = 533;
constexpr U16 MESSAGE_LINE_GAP = 2;
constexpr U8 DEGREE_SIGN = 0xBA;

// The static background: rings and bearing scale, drawn once per change and
// copied into each frame. The radar view task redraws it; the view task copies.
std::mutex s_mtxBackground;
U32 s_au32PreDrawnBuffer[G_SCREEN_WIDTH * G_SCREEN_HEIGHT / 2];
BITMAP s_PreDrawnBitmap{};
bool s_bBitmapInit = false;
bool s_bPreDrawViewReady = false;
WINDOW_LOCATION s_wPreDrawn{0, G_SCREEN_HEIGHT - 1, G_SCREEN_WIDTH - 1, 0};
LAYER_ID s_eLastView = NO_VIEW_PRIORITY;
S32 s_s32LastLeftEdge = -1;

const FONT_DEF* pFont11() { return std_11x14_font_def_ptr.load(); }
const FONT_DEF* pFont16() { return std_16x17_font_def_ptr.load(); }
COLOR colEntry(U32 u32) { return COLOR_colEntry(u32); }
S32 s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

// Narrows the bitmap's clip to a rectangle for one draw call, and puts the
// caller's clip back after it.
class CLIP_TO {
 public:
  CLIP_TO(BITMAP* p, const WINDOW_LOCATION& w)
      : m_p(p), m_l(p->s32ClipLeft), m_t(p->s32ClipTop), m_r(p->s32ClipRight), m_b(p->s32ClipBottom) {
    p->s32ClipLeft = std::max(m_l, w.s32ClipLeft);
    p->s32ClipRight = std::min(m_r, w.s32ClipRight);
    p->s32ClipBottom = std::max(m_b, w.s32ClipBottom);
    p->s32ClipTop = std::min(m_t, w.s32ClipTop);
  }
  ~CLIP_TO() {
    m_p->s32ClipLeft = m_l;
    m_p->s32ClipTop = m_t;
    m_p->s32ClipRight = m_r;
    m_p->s32ClipBottom = m_b;
  }
  CLIP_TO(const CLIP_TO&) = delete;
  CLIP_TO& operator=(const CLIP_TO&) = delete;

 private:
  BITMAP* m_p;
  S32 m_l, m_t, m_r, m_b;
};

void vLine(BITMAP* p, COLOR c, POINT a, POINT b) { G_LINE_vDraw(p, c, &a, &b); }

void vBearingLine(BITMAP* p, COLOR c, POINT ptCentre, double dRadians) {
  vLine(p, c, ptCentre, T_RADAR_ptBearingEnd(ptCentre, dRadians, RADAR_LINE_LENGTH));
}

double dPositionRadians(U32 u32Position) { return static_cast<double>(u32Position) * TWO_PI / RADAR_BEARING_POSITIONS; }

// Two vertical lines from the centre to the pane's top: the heading line.
void vHeadingLine(BITMAP* p, const RADAR_PANE& pane) {
  for (S32 dx : {-1, 0}) {
    vLine(p, COLOR_HEADING_LINE, POINT{pane.ptCentre.x + dx, pane.ptCentre.y}, POINT{pane.ptCentre.x + dx, pane.s32Top});
  }
}

// ---- background ----

// Rings and bearing scale for the pane; the caller holds s_mtxBackground.
void vPreDraw(const WINDOW_LOCATION& w) {
  if (!s_bBitmapInit) {
    (void)G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, &s_PreDrawnBitmap, s_au32PreDrawnBuffer);
    s_bBitmapInit = true;
  }
  G_BMP_vSet(&s_PreDrawnBitmap, 0);
  s_wPreDrawn = w;
  const RADAR_PANE pane = T_RADAR_sPane(w);
  CLIP_TO clip(&s_PreDrawnBitmap, w);
  const U32 u32Rings = g_sRadarView.u8NumberOfRangeRings.load();
  if (g_sRadarView.bRangeRingOverlayOn && u32Rings > 0) {
    const U32 u32Step = 2 * RADAR_PICTURE_RADIUS / u32Rings;
    POINT ptCentre = pane.ptCentre;
    for (U32 i = 0; i < u32Rings; ++i) {
      const U32 d = u32Step * (i + 1);
      G_CIRCLE_vDrawWithNoBound(&s_PreDrawnBitmap, COLOR_RANGE_RING, &ptCentre, d - 1);
      G_CIRCLE_vDrawWithNoBound(&s_PreDrawnBitmap, COLOR_RANGE_RING, &ptCentre, d);
    }
  }
  if (g_sRadarView.bBearingScaleOn) T_RADAR_vDrawBearingScale(&s_PreDrawnBitmap, pane);
  s_bPreDrawViewReady = true;
}

// Copies the background's pane into the frame; FALSE when there is none yet.
bool bCopyBackground(BITMAP* p, const WINDOW_LOCATION& w) {
  const std::lock_guard<std::mutex> lock(s_mtxBackground);
  const LAYER_ID eView = g_sRadarView.eCurrentView.load();
  if (!s_bPreDrawViewReady || eView != s_eLastView || w.s32ClipLeft != s_s32LastLeftEdge ||
      std::memcmp(&w, &s_wPreDrawn, sizeof w) != 0) {
    s_eLastView = eView;
    s_s32LastLeftEdge = w.s32ClipLeft;
    vPreDraw(w);
  }
  if (!s_bPreDrawViewReady) return false;
  const S32 l = std::max({w.s32ClipLeft, p->s32ClipLeft, S32{0}});
  const S32 r = std::min({w.s32ClipRight, p->s32ClipRight, G_SCREEN_WIDTH - 1});
  const S32 b = std::max({w.s32ClipBottom, p->s32ClipBottom, S32{0}});
  const S32 t = std::min({w.s32ClipTop, p->s32ClipTop, G_SCREEN_HEIGHT - 1});
  if (l > r) return true;
  const size_t n = static_cast<size_t>(r - l + 1) * sizeof(U16);
  for (S32 y = b; y <= t; ++y) std::memcpy(G_PIXEL_pLogical(p, l, y), G_PIXEL_pLogical(&s_PreDrawnBitmap, l, y), n);
  return true;
}

// ---- view state read for a frame ----

struct BOAT {
  bool bValid = false;  // position and heading known: overlays that need them are allowed
  POINT ptMM{0, 0};
  float fHeading = 0.0f;
};

BOAT sBoat() {
  BOAT s;
  S32 x = 0, y = 0;
  float h = 0.0f;
  if (!H_KEY_bRead(KEY_ILAT, &y) || !H_KEY_bRead(KEY_ILON, &x) || !H_KEY_bRead(KEY_IHDG, &h) || !std::isfinite(h)) {
    return s;
  }
  float hc = 0.0f;
  if (H_KEY_bRead(KEY_IHDC, &hc) && std::isfinite(hc)) h = hc;
  s.bValid = true;
  s.ptMM = POINT{x, y};
  s.fHeading = h;
  return s;
}

bool bStateShowsImage() {
  return g_sRadarView.eRadarState.load() > RADAR_STATE_READY || H_KEY_tGet(KEY_CRXT, FALSE) != FALSE;
}

void vDrawAis(BITMAP* p, const RADAR_PANE& pane, const BOAT& boat) {
  NAV_VIEW_INFO nvi{};
  T_NAV_vInitNavViewGraphics(&nvi, p);
  nvi.ptCenterMM = boat.ptMM;
  nvi.ptBoatMM = boat.ptMM;
  nvi.fHeading = boat.fHeading;
  nvi.fBoatHeading = boat.fHeading;
  nvi.CenterOffset = pane.ptCentre;
  (void)gr_SetRotationAngle(&nvi.RotContext, boat.fHeading);
  nvi.nWindowWidth = pane.s32Width;
  nvi.nWindowHeight = pane.s32Height;
  nvi.nPixelsPerMMM = 0;
  nvi.fPixelsPerMM = g_sRadarView.fPixelsPerMM.load();
  T_NAV_vDrawRadarAisOverlay(&nvi);
}

void vDrawEblVrmPairs(BITMAP* p, const RADAR_PANE& pane) {
  const float fRange = g_sRadarView.fRadarRangeInNM.load();
  const float fScale = g_sRadarView.fPixelsPerMM.load();
  for (U32 n = 0; n < 2; ++n) {
    if (g_sRadarView.bEblVrmInProgress && g_sRadarView.u8EblVrm.load() == n + 1) continue;
    const float fEbl = g_sRadarView.afEbl[n].load();
    const COLOR c = s_u32EblVrmColor[n];
    if (T_RADAR_bEblVrmSet(fEbl)) {
      const POINT e = T_RADAR_ptBearingEnd(pane.ptCentre, fEbl * std::numbers::pi / 180.0, RADAR_LINE_LENGTH);
      const bool bHorizontal = e.y == pane.ptCentre.y;
      vLine(p, c, pane.ptCentre, e);
      const POINT d = bHorizontal ? POINT{0, 1} : POINT{1, 0};
      vLine(p, c, POINT{pane.ptCentre.x + d.x, pane.ptCentre.y + d.y}, POINT{e.x + d.x, e.y + d.y});
    }
    const S32 d = T_RADAR_s32VrmDiameter(g_sRadarView.afVrm[n].load(), fRange, fScale);
    if (d >= 0) {
      POINT ptCentre = pane.ptCentre;
      G_CIRCLE_vDrawWithNoBound(p, c, &ptCentre, static_cast<U32>(d));
      G_CIRCLE_vDrawWithNoBound(p, c, &ptCentre, static_cast<U32>(d) + 2);
    }
  }
}

// ---- readout boxes ----

// Colours of the data area: the left column takes pair 1's, the right pair 2's.
COLOR colDataArea(READOUT_BOX_POSITION e) { return s_u32EblVrmColor[e == LEFT_READOUTBOX ? 0 : 1]; }

void vFill(BITMAP* p, COLOR c, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT a{x, y};
  G_BOX_vDrawFilled(p, c, &a, static_cast<U32>(w), static_cast<U32>(h));
}

void vPut(BITMAP* p, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(p, colEntry(COLOR_ENTRY_FRAME), &a, pFont11(), pc);
}

// A label phrase at x, then ":"; returns the x after the colon.
S32 s32Label(BITMAP* p, S32 x, S32 y, const char* const* ppcPhrase, const char* pcAfter = nullptr) {
  const U32 nLang = nCurrentLanguage();
  T_INFO_vDrawText(p, x, y, ppcPhrase, pFont11(), nLang);
  x += s32Width(pFont11(), ppcPhrase[nLang]);
  if (pcAfter != nullptr) {
    vPut(p, x, y, pcAfter);
    x += s32Width(pFont11(), pcAfter);
  }
  vPut(p, x, y, ":");
  return x + s32Width(pFont11(), ":");
}

// Value then units, right-aligned to xRight.
void vValueUnits(BITMAP* p, S32 xRight, S32 y, const char* pcValue, const char* pcUnits) {
  const S32 wu = pcUnits != nullptr ? s32Width(pFont11(), pcUnits) : 0;
  const S32 wv = s32Width(pFont11(), pcValue);
  vPut(p, xRight - wu - wv, y, pcValue);
  if (pcUnits != nullptr) vPut(p, xRight - wu, y, pcUnits);
}

const char* pcUnits() { return LANGUAGE_pcText(NAV_OVERLAY_TEXT::nm); }

U32 u32PairOf(FOURCHARID fcid) { return fcid == KEY_CRV2 ? 2 : 1; }

// The texts of one line of a box: bUpper picks the box's upper line.
void vBoxLine(BITMAP* p, S32 x, S32 y, U32 W, FOURCHARID fcid, bool bUpper) {
  const S32 xRight = x + static_cast<S32>(W) - 7;
  char ac[32];
  if (fcid == KEY_CRGN) {
    if (!bUpper) {
      (void)s32Label(p, x + 7, y, T_RADAR_PHRASES::PHRASE_Gain);
      std::snprintf(ac, sizeof ac, " %u", H_KEY_tGet(KEY_CRGN, 0u));
      vValueUnits(p, xRight, y, ac, nullptr);
      return;
    }
    const char* const* ppc = nullptr;
    switch (g_sRadarView.eRadarOrientation.load()) {
      case RADAR_NORTHUP: ppc = T_RADAR_DRAW_PHRASES::Radar_North_Up; break;
      case RADAR_HEADUP: ppc = T_RADAR_DRAW_PHRASES::Radar_Head_Up; break;
      case RADAR_COURSEUP: ppc = T_RADAR_DRAW_PHRASES::Radar_Course_Up; break;
    }
    S32 xText = x + 7;
    if (ppc != nullptr) {
      T_INFO_vDrawText(p, xText, y, ppc, pFont11(), nCurrentLanguage());
      xText += s32Width(pFont11(), ppc[nCurrentLanguage()]) + 5;
    }
    T_INFO_vDrawText(p, xText, y, T_RADAR_DRAW_PHRASES::Radar_Up, pFont11(), nCurrentLanguage());
    return;
  }
  if (fcid == KEY_CRRG) {
    (void)s32Label(p, x + 7, y, bUpper ? T_RADAR_PHRASES::PHRASE_Radar : T_RADAR_DRAW_PHRASES::Radar_Ring);
    T_RADAR_vFormatRange(bUpper ? g_sRadarView.fRadarRangeInNM.load() : g_sRadarView.fRadarRangeInterval.load(), ac,
                         sizeof ac);
    vValueUnits(p, xRight, y, ac, pcUnits());
    return;
  }
  const U32 n = u32PairOf(fcid);
  const char* pcPair = n == 1 ? "1" : "2";
  if (!bUpper) {
    (void)s32Label(p, x + 7, y, T_RADAR_DRAW_PHRASES::Radar_VRM, pcPair);
    T_RADAR_vFormatVrm(g_sRadarView.afVrm[n - 1].load(), ac, sizeof ac);
    vValueUnits(p, xRight, y, ac, pcUnits());
    return;
  }
  (void)s32Label(p, x + 7, y, T_RADAR_DRAW_PHRASES::Radar_EBL, pcPair);
  const ICON* pIcon = n == 1 ? &EBL1_Icon : &EBL2_Icon;
  const S32 wi = static_cast<S32>(G_ICON_u32GetWidth(pIcon));
  const POINT a{xRight - wi, y + static_cast<S32>(G_FONTS_u32GetCoreHeight(pFont11())) / 2};
  G_ICON_vPut(p, pIcon, &a);
  T_RADAR_vFormatEbl(g_sRadarView.afEbl[n - 1].load(), ac, sizeof ac);
  vValueUnits(p, xRight - wi, y, ac, nullptr);
}

void vOuterLine(BITMAP* p, S32 x, S32 y, S32 w, S32 h) { vFill(p, colEntry(COLOR_ENTRY_OUTER), x, y, w, h); }
void vFrameBar(BITMAP* p, S32 x, S32 y, S32 w, S32 h) { vFill(p, colEntry(COLOR_ENTRY_FRAME), x, y, w, h); }

// The scene the full view's readouts are drawn for: the current view and
// whether the pane is view 66's right pane.
bool bSplitRadar() { return g_sRadarView.eCurrentView.load() == RADAR_PLUS_CHART_VIEW_PRIORITY; }

}  // namespace

// ---- pure pieces ----

COLOR T_RADAR_colSample(U32 u32Palette, U32 u32Sample) {
  if (u32Palette < 1 || u32Palette > 3) u32Palette = 1;
  if (u32Sample >= RADAR_PALETTE_ENTRIES) u32Sample = RADAR_STRONGEST_SAMPLE;
  return s_aRadarColorPalette[u32Palette][u32Sample];
}

RADAR_PANE T_RADAR_sPane(const WINDOW_LOCATION& w) {
  RADAR_PANE s{};
  s.s32Left = w.s32ClipLeft;
  s.s32Right = w.s32ClipRight;
  s.s32Top = w.s32ClipTop;
  s.s32Bottom = w.s32ClipBottom;
  s.s32Width = s.s32Right - s.s32Left + 1;
  s.s32Height = s.s32Top - s.s32Bottom + 1;
  const bool bLeftEdge = s.s32Left <= RADAR_READOUT_COLUMN - 1;
  const S32 t = bLeftEdge ? RADAR_READOUT_COLUMN : 0;
  s.ptCentre = POINT{s.s32Left + s.s32Width / 2 + (bLeftEdge ? RADAR_READOUT_COLUMN / 2 : 0),
                     s.s32Bottom + s.s32Height / 2};
  s.s32FirstColumn = static_cast<S32>(RADAR_IMAGE_CENTRE) - (s.s32Width - t) / 2 - t;
  s.s32FirstX = s.s32Left + s.s32Width / 2 + (bLeftEdge ? RADAR_READOUT_COLUMN / 2 : 0) - (s.s32Width - t) / 2 - t;
  return s;
}

void T_RADAR_vDrawImage(BITMAP* pBitmap, const RADAR_PANE& pane, const RADAR_IMAGE_DATA_STRUCT& image,
                        U32 u32Palette) {
  // One look-up per sample value; 0 marks "not drawn".
  COLOR aLut[256];
  bool abDraw[256];
  for (U32 v = 0; v < 256; ++v) {
    aLut[v] = T_RADAR_colSample(u32Palette, v);
    abDraw[v] = v != 0;
  }
  // Columns c and rows k of the pane whose image index and screen pixel exist.
  const S32 s32FirstB = static_cast<S32>(RADAR_IMAGE_CENTRE) - pane.s32Height / 2;
  const S32 c0 = std::max({S32{0}, -pane.s32FirstColumn, pBitmap->s32ClipLeft - pane.s32FirstX});
  const S32 c1 = std::min({pane.s32Width - 1, static_cast<S32>(RADAR_IMAGE_SIZE) - 1 - pane.s32FirstColumn,
                           pBitmap->s32ClipRight - pane.s32FirstX});
  const S32 k0 = std::max({S32{0}, -s32FirstB, pBitmap->s32ClipBottom - pane.s32Bottom});
  const S32 k1 = std::min({pane.s32Height - 1, static_cast<S32>(RADAR_IMAGE_SIZE) - 1 - s32FirstB,
                           pBitmap->s32ClipTop - pane.s32Bottom});
  if (c0 > c1 || k0 > k1) return;
  const auto& img = image.u8ImageLayout;
  for (S32 k = k0; k <= k1; ++k) {
    G_PIXEL16* pDest = G_PIXEL_pLogical(pBitmap, pane.s32FirstX, pane.s32Bottom + k);
    const S32 b = s32FirstB + k;
    for (S32 c = c0; c <= c1; ++c) {
      const U8 v = img[pane.s32FirstColumn + c][b];
      if (abDraw[v]) pDest[c] = aLut[v];
    }
  }
}

POINT T_RADAR_ptBearingEnd(POINT ptCentre, double dRadians, S32 s32Length) {
  return POINT{ptCentre.x + static_cast<S32>(std::lround(s32Length * std::sin(dRadians))),
               ptCentre.y + static_cast<S32>(std::lround(s32Length * std::cos(dRadians)))};
}

S32 T_RADAR_s32VrmDiameter(float fVrm, float fRangeInNM, float fPixelsPerMM) {
  if (!T_RADAR_bEblVrmSet(fVrm) || fVrm == 0.0f) return -1;
  if (!std::isfinite(fRangeInNM) || !(fRangeInNM > 0.0f) || !std::isfinite(fPixelsPerMM) || !(fPixelsPerMM > 0.0f)) {
    return -1;
  }
  const double d = std::floor(static_cast<double>(fVrm) * 2.0 * RADAR_PICTURE_RADIUS / fRangeInNM);
  // A circle a thousand times the screen shows nothing and costs much.
  if (!(d >= 0.0) || d > 1.0e6) return -1;
  return static_cast<S32>(d);
}

void T_RADAR_vFormatRange(float fNM, char* pcText, size_t nSize) {
  const char* pcFormat = "%.3f";
  if (fNM <= 0.125f) {
    pcFormat = "%.3f";
  } else if (fNM == 0.25f || fNM == 0.75f) {
    pcFormat = "%.2f";
  } else if (fNM == 0.5f || fNM == 1.5f) {
    pcFormat = "%.1f";
  } else if (std::isfinite(fNM) && fNM == std::floor(fNM)) {
    pcFormat = "%.0f";
  }
  std::snprintf(pcText, nSize, pcFormat, static_cast<double>(fNM));
}

void T_RADAR_vFormatVrm(float fNM, char* pcText, size_t nSize) {
  std::snprintf(pcText, nSize, fNM <= 10.0f ? "%.3f" : "%.0f", static_cast<double>(fNM));
}

void T_RADAR_vFormatEbl(float fDegrees, char* pcText, size_t nSize) {
  double d = std::fmod(static_cast<double>(fDegrees) + 360.0, 360.0);
  if (!std::isfinite(d) || d > 359.5) d = 0.0;
  std::snprintf(pcText, nSize, "%.0f%c", d, static_cast<char>(DEGREE_SIGN));
}

BOOLEAN T_RADAR_bInSector(U32 p, U32 u32Start, U32 u32End, S8 s8Direction) {
  if (s8Direction == 0) return FALSE;
  U32 lo = s8Direction > 0 ? u32Start : u32End;
  U32 hi = s8Direction > 0 ? u32End : u32Start;
  if (hi < lo) hi += RADAR_BEARING_POSITIONS;
  return ((lo <= p && p <= hi) || (lo <= p + RADAR_BEARING_POSITIONS && p + RADAR_BEARING_POSITIONS <= hi)) ? TRUE
                                                                                                            : FALSE;
}

void T_RADAR_vFillSector(BITMAP* pBitmap, POINT ptCentre, U32 u32Start, U32 u32End, S8 s8Direction, COLOR color,
                         U8 u8Alpha) {
  if (s8Direction == 0) return;
  U_RADAR_DATA_vWalkDisc(RADAR_PICTURE_RADIUS, [&](S32 a, S32 b, U32 p, S32) {
    if (T_RADAR_bInSector(p, u32Start, u32End, s8Direction)) {
      G_PIXEL_vPutAlpha(pBitmap, ptCentre.x + a, ptCentre.y + b, color, u8Alpha);
    }
  });
}

// ---- background ----

void T_RADAR_vDrawBearingScale(BITMAP* pBitmap, const RADAR_PANE& pane) {
  vHeadingLine(pBitmap, pane);
  const S32 w = static_cast<S32>(G_ICON_u32GetWidth(&Bearing_Scale_NUP));
  const S32 h = static_cast<S32>(G_ICON_u32GetHeight(&Bearing_Scale_NUP));
  const POINT a{pane.ptCentre.x - w / 2, pane.ptCentre.y - h / 2};
  G_ICON_vPut(pBitmap, &Bearing_Scale_NUP, &a);
}

void T_RADAR_vPreDrawView() {
  const std::lock_guard<std::mutex> lock(s_mtxBackground);
  vPreDraw(s_wPreDrawn);
}

void T_RADAR_vResetDrawing() {
  const std::lock_guard<std::mutex> lock(s_mtxBackground);
  s_bPreDrawViewReady = false;
  s_wPreDrawn = WINDOW_LOCATION{0, G_SCREEN_HEIGHT - 1, G_SCREEN_WIDTH - 1, 0};
  s_eLastView = NO_VIEW_PRIORITY;
  s_s32LastLeftEdge = -1;
}
TEST_RESET(TEST_RESET_UI, T_RADAR_vResetDrawing);

// ---- the radar pane ----

void T_RADAR_vDrawView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  const WINDOW_LOCATION w = psWindowSpec->drawWindow;
  {
    const std::lock_guard<std::mutex> lock(g_sRadarView.mtxCursorWindow);
    g_sRadarView.CursorWindow = w;
  }
  const RADAR_PANE pane = T_RADAR_sPane(w);
  const BOAT boat = sBoat();
  CLIP_TO clip(pBitmap, w);
  if (!bCopyBackground(pBitmap, w)) return;

  const RADAR_STATE eState = g_sRadarView.eRadarState.load();
  if (bStateShowsImage()) {
    const std::lock_guard<std::mutex> lock(g_sRadarView.mtxRadarImage);
    T_RADAR_vDrawImage(pBitmap, pane, g_sRadarView.RadarImageData, g_sRadarView.eRadarColorPalette.load());
  }

  const U32 u32Start = g_sRadarView.u32SectorBlankingStart.load();
  const U32 u32End = g_sRadarView.u32SectorBlankingEnd.load();
  if (u32Start != u32End && eState > RADAR_STATE_READY && !g_sRadarView.bSectorBlankingInProgress) {
    vBearingLine(pBitmap, colEntry(COLOR_ENTRY_SECTOR_LIMIT), pane.ptCentre, dPositionRadians(u32Start));
    vBearingLine(pBitmap, colEntry(COLOR_ENTRY_SECTOR_LIMIT), pane.ptCentre, dPositionRadians(u32End));
  }

  S32 s32X = 0, s32Y = 0;
  if (H_KEY_tGet(KEY_ICAC, FALSE) && T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT) &&
      H_KEY_bRead(KEY_ICPX, &s32X) && H_KEY_bRead(KEY_ICPY, &s32Y)) {
    vLine(pBitmap, colEntry(COLOR_ENTRY_CURSOR_LINE), pane.ptCentre, POINT{s32X, s32Y});
  }

  if (g_sRadarView.bAisOverlayOn && boat.bValid) vDrawAis(pBitmap, pane, boat);
  vDrawEblVrmPairs(pBitmap, pane);

  if (g_sRadarView.eReadoutBoxDraw.load() == READOUTBOX_DRAW_IN_WAYPOINTBOX) {
    g_sRadarView.eReadoutBoxDraw.store(READOUTBOX_NOT_DRAWING);
  } else if (!T_RADAR_bAdjustmentInProgress()) {
    (void)T_RADAR_vDrawReadoutInfoBox(pBitmap, w.s32ClipLeft, -1);
  }
}

void T_RADAR_vDrawRadarInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(pBitmap, psWindowSpec);
  if (T_INFO_bFCIDNonZero(KEY_ICAC) && T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, psWindowSpec, POINT{0, 0});
  }
}

// ---- readout boxes ----

U32 T_RADAR_u32RangeBoxWidth() {
  char ac[32];
  T_RADAR_vFormatRange(g_sRadarView.fRadarRangeInNM.load(), ac, sizeof ac);
  const U32 nLang = nCurrentLanguage();
  const S32 w = s32Width(pFont11(), T_RADAR_PHRASES::PHRASE_Radar[nLang]) + s32Width(pFont11(), ":") +
                s32Width(pFont11(), ac) + s32Width(pFont11(), pcUnits()) + 18;
  return std::max(static_cast<U32>(std::max(w, S32{0})), READOUT_MIN_WIDTH);
}

U32 T_RADAR_u32VrmBoxWidth(U32 u32Pair) {
  char ac[32];
  T_RADAR_vFormatVrm(g_sRadarView.afVrm[u32Pair == 2 ? 1 : 0].load(), ac, sizeof ac);
  const U32 nLang = nCurrentLanguage();
  const S32 w = s32Width(pFont11(), T_RADAR_DRAW_PHRASES::Radar_VRM[nLang]) +
                s32Width(pFont11(), u32Pair == 2 ? "2" : "1") + s32Width(pFont11(), ":") + s32Width(pFont11(), ac) +
                s32Width(pFont11(), pcUnits()) + 18;
  return std::max(static_cast<U32>(std::max(w, S32{0})), READOUT_MIN_WIDTH);
}

void T_RADAR_vDrawUnderReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN bTopLineGrayBorder, FOURCHARID fcid,
                                  U32 u32ReadOutBoxWidth, READOUT_BOX_POSITION eBoxPosition) {
  const S32 W = static_cast<S32>(u32ReadOutBoxWidth);
  const S32 h = LOWER_BOX_HEIGHT;
  vOuterLine(pBitmap, x, y, 1, h);
  vOuterLine(pBitmap, x + W - 1, y, 1, h);
  vOuterLine(pBitmap, x, y, W, 1);
  vFrameBar(pBitmap, x + 1, y + 1, W - 2, 3);
  if (bTopLineGrayBorder) {
    vFrameBar(pBitmap, x + 1, y + 1, 3, 48);
    vFrameBar(pBitmap, x + W - 4, y + 1, 3, 48);
    vFill(pBitmap, colDataArea(eBoxPosition), x + 4, y + 4, W - 8, 45);
    vFill(pBitmap, colEntry(COLOR_ENTRY_GREY_LINE), x + 6, y + 47, W - 12, 2);
  } else {
    vOuterLine(pBitmap, x, y + h - 1, W, 1);
    vFrameBar(pBitmap, x + 1, y + 1, 3, 47);
    vFrameBar(pBitmap, x + W - 4, y + 1, 3, 47);
    vFrameBar(pBitmap, x + 1, y + 45, W - 2, 3);
    vFill(pBitmap, colDataArea(eBoxPosition), x + 4, y + 4, W - 8, 41);
  }
  const S32 core = static_cast<S32>(G_FONTS_u32GetCoreHeight(pFont11()));
  vBoxLine(pBitmap, x, y + 7, u32ReadOutBoxWidth, fcid, false);
  vBoxLine(pBitmap, x, y + 42 - core, u32ReadOutBoxWidth, fcid, true);
}

void T_RADAR_vDrawUpperReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN /*bTopLineGrayBorder*/, FOURCHARID fcid,
                                  U32 u32ReadOutBoxWidth, READOUT_BOX_POSITION eBoxPosition) {
  // An upper box stands on the lower one: no bottom frame and never the grey border.
  const S32 W = static_cast<S32>(u32ReadOutBoxWidth);
  const S32 h = UPPER_BOX_HEIGHT;
  vOuterLine(pBitmap, x, y, 1, h);
  vOuterLine(pBitmap, x + W - 1, y, 1, h);
  vOuterLine(pBitmap, x, y + 44, W, 1);
  vFrameBar(pBitmap, x + 1, y, 3, 44);
  vFrameBar(pBitmap, x + W - 4, y, 3, 44);
  vFrameBar(pBitmap, x + 1, y + 41, W - 2, 3);
  vFill(pBitmap, colDataArea(eBoxPosition), x + 4, y, W - 8, 41);
  const S32 core = static_cast<S32>(G_FONTS_u32GetCoreHeight(pFont11()));
  vBoxLine(pBitmap, x, y + 3, u32ReadOutBoxWidth, fcid, false);
  vBoxLine(pBitmap, x, y + 38 - core, u32ReadOutBoxWidth, fcid, true);
}

U32 T_RADAR_vDrawReadoutInfoBox(BITMAP* pBitmap, S32 /*s32XPos*/, S32 s32YPos) {
  U32 u32Gain = 0;
  const bool bGain = H_KEY_bRead(KEY_CRGN, &u32Gain) != FALSE;
  const bool bPair1 = T_RADAR_bEblVrmSet(g_sRadarView.afVrm[0].load()) != FALSE;
  const bool bPair2 = T_RADAR_bEblVrmSet(g_sRadarView.afVrm[1].load()) != FALSE;
  const bool bRange = g_sRadarView.fRadarRangeInterval.load() != 0.0f;

  const U32 u32LeftWidth = bPair1 ? T_RADAR_u32VrmBoxWidth(1) : READOUT_MIN_WIDTH;
  U32 u32RightWidth = READOUT_MIN_WIDTH;
  if (bRange && bPair2) {
    u32RightWidth = std::max(T_RADAR_u32RangeBoxWidth(), T_RADAR_u32VrmBoxWidth(2));
  } else if (bRange) {
    u32RightWidth = T_RADAR_u32RangeBoxWidth();
  } else if (bPair2) {
    u32RightWidth = T_RADAR_u32VrmBoxWidth(2);
  }

  const S32 y0 = s32YPos == -1 ? 0 : s32YPos;
  const S32 xLeft = bSplitRadar() ? static_cast<S32>(H_KEY_tGet(KEY_SZRC, 40u)) * 640 / 100 + 162
                                  : RADAR_READOUT_COLUMN - 1;
  const S32 xRight = G_SCREEN_WIDTH - static_cast<S32>(u32RightWidth);

  U32 u32Height = 0;
  if (bGain && bPair1) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, xLeft, y0, TRUE, KEY_CRGN, u32LeftWidth, LEFT_READOUTBOX);
    T_RADAR_vDrawUpperReadoutBox(pBitmap, xLeft, y0 + LOWER_BOX_HEIGHT, FALSE, KEY_CRV1, u32LeftWidth,
                                 LEFT_READOUTBOX);
    u32Height = LOWER_BOX_HEIGHT + UPPER_BOX_HEIGHT;
  } else if (bGain || bPair1) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, xLeft, y0, FALSE, bGain ? KEY_CRGN : KEY_CRV1, u32LeftWidth,
                                 LEFT_READOUTBOX);
    u32Height = LOWER_BOX_HEIGHT;
  }
  if (bRange && bPair2) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, xRight, y0, TRUE, KEY_CRRG, u32RightWidth, RIGHT_READOUTBOX);
    T_RADAR_vDrawUpperReadoutBox(pBitmap, xRight, y0 + LOWER_BOX_HEIGHT, FALSE, KEY_CRV2, u32RightWidth,
                                 RIGHT_READOUTBOX);
  } else if (bRange || bPair2) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, xRight, y0, FALSE, bRange ? KEY_CRRG : KEY_CRV2, u32RightWidth,
                                 RIGHT_READOUTBOX);
  }
  return u32Height;
}

// ---- adjustment overlay ----

void T_RADAR_vDrawOverlayCursorActionBox(BITMAP* pBitmap, const RADAR_PANE& pane) {
  const S32 x = std::max(pane.s32Left, RADAR_READOUT_COLUMN);
  const S32 y = 426;
  vFill(pBitmap, colEntry(COLOR_ENTRY_OUTER), x, y, 166, 60);
  vFrameBar(pBitmap, x + 1, 427, 161, 3);
  vFrameBar(pBitmap, x + 1, 477, 161, 3);
  vFrameBar(pBitmap, x + 1, 427, 3, 53);
  vFrameBar(pBitmap, x + 159, 427, 3, 53);

  const U32 nLang = nCurrentLanguage();
  const bool bEblVrm = g_sRadarView.bEblVrmInProgress && !g_sRadarView.bHeadingLineAdjustmentInProgress &&
                       !g_sRadarView.bSectorBlankingInProgress;
  // Rows inside the frame (y 430 to 476) from the top: "Set Angle" with the
  // check, then the adjust rows with their text centred between the arrows;
  // the right arrow ends 151 pixels from the box's left.
  const S32 s32Row = bEblVrm ? 15 : 22;
  S32 yRow = bEblVrm ? 462 : 458;
  auto vRow = [&](const ICON* pLeft, const char* const* ppc, const ICON* pRight) {
    const S32 wr = pRight != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(pRight)) : 0;
    const S32 hi = pRight != nullptr ? static_cast<S32>(G_ICON_u32GetHeight(pRight)) : 0;
    const S32 xFrom = x + 6 + (pLeft != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(pLeft)) : 0);
    const S32 xTo = x + 151 - wr;
    if (pLeft != nullptr) {
      const POINT a{x + 6, yRow + 7 - hi / 2};
      G_ICON_vPut(pBitmap, pLeft, &a);
    }
    const S32 w = s32Width(pFont11(), ppc[nLang]);
    T_INFO_vDrawText(pBitmap, std::max(xFrom, (xFrom + xTo - w) / 2), yRow, ppc, pFont11(), nLang);
    if (pRight != nullptr) {
      const POINT a{xTo, yRow + 7 - hi / 2};
      G_ICON_vPut(pBitmap, pRight, &a);
    }
    yRow -= s32Row;
  };
  vRow(nullptr, T_RADAR_DRAW_PHRASES::Radar_Set_Angle, &wpt_mngmnt_check);
  if (bEblVrm) {
    vRow(&arrow_up_icon, T_RADAR_DRAW_PHRASES::Radar_Adjust_VRM, &arrow_down_icon);
    vRow(&arrow_left_icon, T_RADAR_DRAW_PHRASES::Radar_Adjust_EBL, &arrow_right_icon);
  } else {
    vRow(&arrow_left_icon, T_RADAR_DRAW_PHRASES::Radar_Adjust_Angle, &arrow_right_icon);
  }
}

void T_RADAR_vDrawRadarOverlayLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  const WINDOW_LOCATION w = psWindowSpec->drawWindow;
  const RADAR_PANE pane = T_RADAR_sPane(w);
  CLIP_TO clip(pBitmap, w);
  if (g_sRadarView.bHeadingLineAdjustmentInProgress) {
    T_RADAR_vDrawOverlayCursorActionBox(pBitmap, pane);
    vHeadingLine(pBitmap, pane);
    const double d = -(static_cast<double>(g_sRadarView.u32HeadingLineAdjustment.load()) -
                       static_cast<double>(g_sRadarView.u32SavedHeadingLineAdjustment.load()));
    vBearingLine(pBitmap, COLOR_HEADING_ADJUST, pane.ptCentre, d * TWO_PI / RADAR_BEARING_POSITIONS);
    return;
  }
  if (g_sRadarView.bSectorBlankingInProgress) {
    T_RADAR_vDrawOverlayCursorActionBox(pBitmap, pane);
    const U32 u32Start = g_sRadarView.u32SectorBlankingStart.load();
    const U32 u32End = g_sRadarView.u32SectorBlankingEnd.load();
    const S8 s8Direction = g_sRadarView.s8SectorFillDirection.load();
    vBearingLine(pBitmap, COLOR_ADJUST_WHITE, pane.ptCentre, dPositionRadians(u32Start));
    if (s8Direction != 0) {
      vBearingLine(pBitmap, COLOR_ADJUST_WHITE, pane.ptCentre, dPositionRadians(u32End));
      T_RADAR_vFillSector(pBitmap, pane.ptCentre, u32Start, u32End, s8Direction, COLOR_ADJUST_WHITE,
                          T_INFO_u8ConvertAlphaVector(RADAR_BLANK_FILL_ALPHA_VECTOR));
    }
    return;
  }
  const U8 u8Pair = g_sRadarView.u8EblVrm.load();
  if (!g_sRadarView.bEblVrmInProgress || (u8Pair != 1 && u8Pair != 2)) return;
  T_RADAR_vDrawOverlayCursorActionBox(pBitmap, pane);
  const U32 n = u8Pair - 1u;
  const COLOR c = s_u32EblVrmColor[n];
  const float fDash = s_fEblVrmDashLength[n], fPeriod = s_fEblVrmDashPlusSpaceLength[n];
  const float fEbl = g_sRadarView.afEbl[n].load();
  if (T_RADAR_bEblVrmSet(fEbl)) {
    const double e = fEbl * std::numbers::pi / 180.0;
    for (float s = 0.0f; s < static_cast<float>(RADAR_LINE_LENGTH); s += fPeriod) {
      const S32 s32From = static_cast<S32>(s), s32To = static_cast<S32>(std::min(s + fDash, 500.0f));
      vLine(pBitmap, c, T_RADAR_ptBearingEnd(pane.ptCentre, e, s32From), T_RADAR_ptBearingEnd(pane.ptCentre, e, s32To));
    }
  }
  const S32 d = T_RADAR_s32VrmDiameter(g_sRadarView.afVrm[n].load(), g_sRadarView.fRadarRangeInNM.load(),
                                       g_sRadarView.fPixelsPerMM.load());
  const U32 r = d > 0 ? static_cast<U32>(d / 2) : 0;
  if (r == 0) return;
  const float fCircumference = static_cast<float>(TWO_PI) * static_cast<float>(r);
  const float fSpan = fDash / fCircumference * 360.0f, fStep = fPeriod / fCircumference * 360.0f;
  POINT ptCentre = pane.ptCentre;
  for (float a = 0.0f; a < 360.0f; a += fStep) {
    const float fEnd = std::min(a + fSpan, 359.999f);
    G_ARC_vDraw(pBitmap, c, &ptCentre, r, a, fEnd);
    G_ARC_vDraw(pBitmap, c, &ptCentre, r + 1, a, fEnd);
  }
}

// ---- message boxes ----

void T_RADAR_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const char* pc = g_sRadarView.psRadarMsgShowing.load();
  if (pc == nullptr) return;
  U_DIALOG_vDrawDialog(pBitmap, pc, pFont11(), MESSAGE_LINE_GAP, MESSAGE_BOX_WIDTH, nullptr, nullptr,
                       JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

namespace {

// A note in the 16 x 17 font in a rounded box, lower-left at x, y.
void vNote(BITMAP* p, S32 x, S32 y, const char* pc) {
  const S32 w = s32Width(pFont16(), pc) + 10;
  const S32 h = static_cast<S32>(G_FONTS_u32GetHeight(pFont16())) + 4;
  const POINT a{x, y}, a1{x + 1, y + 1}, a2{x + 2, y + 2};
  G_BOX_vDrawRounded(p, colEntry(COLOR_ENTRY_NOTE_OUTLINE), &a, static_cast<U32>(w), static_cast<U32>(h), 5);
  G_BOX_vDrawRounded(p, colEntry(COLOR_ENTRY_NOTE_OUTLINE), &a1, static_cast<U32>(w - 2), static_cast<U32>(h - 2), 3);
  G_BOX_vDrawRoundedFilled(p, colEntry(COLOR_ENTRY_NOTE_FILL), &a2, static_cast<U32>(w - 4), static_cast<U32>(h - 4),
                           3);
  POINT t{x + 5, y + 2 + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pFont16()))};
  G_STRING_vPut(p, colEntry(COLOR_ENTRY_NOTE_TEXT), &t, pFont16(), pc);
}

S32 s32NoteWidth(const char* pc) { return s32Width(pFont16(), pc) + 10; }
S32 s32NoteHeight() { return static_cast<S32>(G_FONTS_u32GetHeight(pFont16())) + 4; }

}  // namespace

void T_RADAR_vDrawStandbyMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (!g_sRadarView.bDisplayStandbyMessage) return;
  const char* pc = LANGUAGE_pcText(T_RADAR_DRAW_PHRASES::Radar_Standby);
  vNote(pBitmap, pBitmap->pixels_wide - s32NoteWidth(pc), pBitmap->pixels_high - s32NoteHeight(), pc);
}

void T_RADAR_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  if (!g_sRadarView.bDisplaySimMessage) return;
  const char* pc = LANGUAGE_pcText(T_RADAR_PHRASES::PHRASE_Simulation);
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  const S32 l = std::max(w.s32ClipLeft, RADAR_READOUT_COLUMN);
  vNote(pBitmap, (l + w.s32ClipRight + 1) / 2 - s32NoteWidth(pc) / 2, pBitmap->pixels_high - s32NoteHeight(), pc);
}
