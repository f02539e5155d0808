// Drawing of the fish histories on the sonar views, in the view task: fish
// icons by beam and size, with depth labels on a translucent box. Each draw
// works on a copy of the caller's bitmap clipped to the sonar window and holds
// RES_FISHID while it reads the history. Only targets that are not ignored
// are drawn; a target whose beam or size lies outside the icon tables is not
// drawn at all.
#include <algorithm>
#include <cstdio>

#include "generated/g_mutexes.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "s_fishid.h"
#include "ui/g_box.h"
#include "ui/g_string.h"
#include "ui/t_info.h"

namespace {

constexpr U32 LABEL_BOX_HEIGHT = 16;
constexpr U32 LABEL_BOX_COLOR_INDEX = 128;
constexpr U32 LABEL_ALPHA_VECTOR = 0x8C8C56;
constexpr double ONE_DECIMAL_BELOW = 9.95;
constexpr S32 SCREEN_TOP_ROW = 480;

U32 u32Next(U32 u32Index) { return (u32Index + 1) % FISH_HISTORY_COLUMNS; }
U32 u32Previous(U32 u32Index) { return (u32Index + FISH_HISTORY_COLUMNS - 1) % FISH_HISTORY_COLUMNS; }

// The icon of a drawable target, or null.
const ICON* pIconOf(const ICON* const (&aIcons)[SONAR_BEAMS][3], const FISH_TARGET& t) {
  if (t.bIgnoreThisFish || t.beam >= SONAR_BEAMS || t.u8Size > FISH_SIZE_LARGE) return nullptr;
  return aIcons[t.beam][t.u8Size];
}

// Narrows the copy's clip to the rectangle; FALSE when nothing is left.
bool bClip(BITMAP* pBmp, PIXEL left, PIXEL right, PIXEL bottom, PIXEL top) {
  pBmp->s32ClipLeft = std::max(pBmp->s32ClipLeft, left);
  pBmp->s32ClipRight = std::min(pBmp->s32ClipRight, right);
  pBmp->s32ClipBottom = std::max(pBmp->s32ClipBottom, bottom);
  pBmp->s32ClipTop = std::min(pBmp->s32ClipTop, top);
  return pBmp->s32ClipLeft <= pBmp->s32ClipRight && pBmp->s32ClipBottom <= pBmp->s32ClipTop;
}

// Icon centred on (x, y).
void vPutCentred(BITMAP* pBmp, const ICON* pIcon, PIXEL x, PIXEL y) {
  const POINT pt = {x - static_cast<PIXEL>(G_ICON_u32GetWidth(pIcon)) / 2,
                    y - static_cast<PIXEL>(G_ICON_u32GetHeight(pIcon)) / 2};
  G_ICON_vPut(pBmp, pIcon, &pt);
}

// A distance in samples of 26 us as a label in the user's depth unit, centred
// on column x, its box from row y.
void vPutLabel(BITMAP* pBmp, U32 u32Samples, UNIT_TYPE DepthUnits, COLOR NumberColor, PIXEL x, PIXEL y) {
  const double dMetres = u32Samples * static_cast<double>(SAMPLE_PERIOD_US) * g_u32SpeedOfSoundInWater * 5e-7;
  const double dValue = dConvertFromInternal(dMetres, D_DEPTH, DepthUnits);
  char acText[16];
  (void)snprintf(acText, sizeof acText, dValue < ONE_DECIMAL_BELOW ? "%.1f" : "%.0f", dValue);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  if (pFont == nullptr) return;
  const U32 u32Width = G_STRING_u32GetWidth(pFont, acText);
  const POINT ptBox = {x - static_cast<PIXEL>((u32Width + 1) / 2), y};
  G_BOX_vDrawFilledAlpha(pBmp, COLOR_colEntry(LABEL_BOX_COLOR_INDEX), &ptBox, u32Width + 1, LABEL_BOX_HEIGHT,
                         T_INFO_u8ConvertAlphaVector(LABEL_ALPHA_VECTOR));
  POINT ptText = {ptBox.x + 1, y + 1};
  G_STRING_vPut(pBmp, NumberColor, &ptText, pFont, acText);
}

}  // namespace

void S_FISHID_vDrawStandardFishHistory(const BITMAP* pBmp, const FISH_TARGET_HISTORY* pTargetHistory,
                                       PIXEL OldestColumn, PIXEL NewestColumn, PIXEL BottomPixel, PIXEL TopPixel,
                                       U32 u32UpperSamples, U32 u32LowerSamples, UNIT_TYPE DepthUnits,
                                       COLOR NumberColor, BOOLEAN bSlanted) {
  if (u32LowerSamples <= u32UpperSamples) return;
  BITMAP bmp = *pBmp;
  const PIXEL left = std::min(OldestColumn, NewestColumn);
  const PIXEL right = std::max(OldestColumn, NewestColumn);
  const PIXEL span = right - left + 1;
  if (!bClip(&bmp, left, right, bSlanted ? BottomPixel - span : BottomPixel, TopPixel)) return;
  const PIXEL step = NewestColumn >= OldestColumn ? -1 : 1;
  const S64 s64Range = static_cast<S64>(u32LowerSamples) - u32UpperSamples;

  L_MUTEX_GUARD guard(RES_FISHID);
  const bool bReverse = S_FISHID_bGetReverseScroll() != FALSE;
  U32 u32Column = pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_COLUMNS;
  if (bReverse) u32Column = u32Next(u32Column);
  PIXEL top = TopPixel;
  PIXEL bottom = BottomPixel;
  for (PIXEL x = NewestColumn;; x += step) {
    const FISH_TARGET_LIST& col = pTargetHistory->Items[u32Column];
    const U32 u32Count = std::min<U32>(col.u8NumberOfTargets, MAX_FISH_TARGETS);
    for (U32 k = 0; k < u32Count; ++k) {
      const FISH_TARGET& t = col.target[k];
      const ICON* pIcon = pIconOf(FishIconsHorizontal, t);
      if (pIcon == nullptr || t.u32DepthInSamples <= u32UpperSamples || t.u32DepthInSamples >= u32LowerSamples) {
        continue;
      }
      const S64 s64Offset = static_cast<S64>(t.u32DepthInSamples) - u32UpperSamples;
      const PIXEL y = static_cast<PIXEL>(top + 1 - s64Offset * (top - bottom + 1) / s64Range);
      vPutCentred(&bmp, pIcon, x, y + 1);
      if (t.bPisceonThisFish) {
        const PIXEL iconHeight = static_cast<PIXEL>(G_ICON_u32GetHeight(pIcon));
        vPutLabel(&bmp, t.u32DepthInSamples, DepthUnits, NumberColor, x, y + iconHeight + 1);
      }
    }
    if (x == OldestColumn) break;
    u32Column = bReverse ? u32Next(u32Column) : u32Previous(u32Column);
    if (bSlanted) {
      --top;
      --bottom;
    }
  }
}

void S_FISHID_vDrawBottomLockFishHistory(const BITMAP* pBmp, const FISH_TARGET_HISTORY* pTargetHistory,
                                         const FULL_SCREEN_TSU* pTSUStore, PIXEL LeftHandEdgePixel,
                                         PIXEL RightHandEdgePixel, U32 u32DisplayHeight, U32 u32UpperSamples,
                                         U32 u32LowerSamples, UNIT_TYPE DepthUnits, COLOR NumberColor) {
  const S64 s64Band = static_cast<S64>(u32UpperSamples) + u32LowerSamples;
  if (s64Band == 0 || pTSUStore == nullptr) return;
  BITMAP bmp = *pBmp;
  const S32 s32Height = static_cast<S32>(std::min<U32>(u32DisplayHeight, SCREEN_TOP_ROW));
  if (!bClip(&bmp, LeftHandEdgePixel, RightHandEdgePixel, SCREEN_TOP_ROW - s32Height, SCREEN_TOP_ROW - 1)) return;

  L_MUTEX_GUARD guard(RES_FISHID);
  const bool bReverse = S_FISHID_bGetReverseScroll() != FALSE;
  U32 u32Column = pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_COLUMNS;
  U32 u32Store = S_TSU_u32NewestColumn(pTSUStore->u32NextFreeColumn % TSU_COLUMNS, bReverse ? TRUE : FALSE);
  for (PIXEL x = RightHandEdgePixel; x >= LeftHandEdgePixel; --x) {
    const S64 B = pTSUStore->aTsuStore[u32Store].u32SmoothedDepthInSamples;
    const FISH_TARGET_LIST& col = pTargetHistory->Items[u32Column];
    const U32 u32Count = std::min<U32>(col.u8NumberOfTargets, MAX_FISH_TARGETS);
    for (U32 k = 0; k < u32Count; ++k) {
      const FISH_TARGET& t = col.target[k];
      const ICON* pIcon = pIconOf(FishIconsHorizontal, t);
      const S64 h = t.u32DepthInSamples;
      if (pIcon == nullptr || h <= B - static_cast<S64>(u32UpperSamples) ||
          h >= B + static_cast<S64>(u32LowerSamples)) {
        continue;
      }
      const PIXEL y = static_cast<PIXEL>(SCREEN_TOP_ROW - s32Height * (h + u32UpperSamples - B) / s64Band);
      vPutCentred(&bmp, pIcon, x, y);
      if (t.bPisceonThisFish && B >= h) {
        vPutLabel(&bmp, static_cast<U32>(B - h), DepthUnits, NumberColor, x,
                  y - static_cast<PIXEL>(LABEL_BOX_HEIGHT) + 1);
      }
    }
    u32Column = bReverse ? u32Next(u32Column) : u32Previous(u32Column);
    u32Store = bReverse ? (u32Store + 1) % TSU_COLUMNS : (u32Store + TSU_COLUMNS - 1) % TSU_COLUMNS;
  }
}

void S_FISHID_vDrawVerticalFishHistory(const FISH_TARGET_HISTORY* pTargetHistory, const BITMAP* pBmp,
                                       const POINT* pDeepestOldest, const POINT* pShallowestYoungest,
                                       U32 u32LowerSamples, UNIT_TYPE DepthUnits, BOOLEAN bSplaybeamActive) {
  (void)DepthUnits;  // no labels on the vertical views
  if (u32LowerSamples == 0) return;
  const POINT old = *pDeepestOldest;
  const POINT young = *pShallowestYoungest;
  BITMAP bmp = *pBmp;
  if (!bClip(&bmp, std::min(old.x, young.x), std::max(old.x, young.x), std::min(old.y, young.y),
             std::max(old.y, young.y))) {
    return;
  }
  const S64 s64Width = static_cast<S64>(old.x) - young.x;  // signed: the way the distance grows
  const bool bGrowsLeftward = s64Width < 0;
  const PIXEL dy = old.y >= young.y ? 1 : -1;

  L_MUTEX_GUARD guard(RES_FISHID);
  const bool bReverse = S_FISHID_bGetReverseScroll() != FALSE;
  U32 u32Column = pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_COLUMNS;
  for (PIXEL y = young.y;; y += dy) {
    const FISH_TARGET_LIST& col = pTargetHistory->Items[u32Column];
    const U32 u32Count = std::min<U32>(col.u8NumberOfTargets, MAX_FISH_TARGETS);
    for (U32 k = 0; k < u32Count; ++k) {
      FISH_TARGET t = col.target[k];
      if (bSplaybeamActive) t.u8Size = FISH_SIZE_MEDIUM;
      const ICON* pIcon = pIconOf(FishIconsVertical, t);
      if (pIcon != nullptr && t.u32DepthInSamples < u32LowerSamples) {
        const PIXEL x =
            static_cast<PIXEL>(young.x + static_cast<S64>(t.u32DepthInSamples) * s64Width / u32LowerSamples);
        const PIXEL w = static_cast<PIXEL>(G_ICON_u32GetWidth(pIcon));
        const POINT pt = {bGrowsLeftward ? x : x - w, y - static_cast<PIXEL>(G_ICON_u32GetHeight(pIcon)) / 2};
        G_ICON_vPut(&bmp, pIcon, &pt);
      }
      if (bSplaybeamActive) break;  // only the first target of a column
    }
    if (y == old.y) break;
    u32Column = bReverse ? u32Next(u32Column) : u32Previous(u32Column);
  }
}
