// The cursor info page's record, its line store with the wrapping, opening
// and closing, the keys and the accessors. Callers: the chart info task, the
// weather view, the navigation task (keys, defaults) and the chart point
// information (lines, graph). Invariants: nCount <= 286; a slot below nCount
// holds a line, a page-owned one exactly when its bMallocedLine is set; every
// line is at most one pool block and freed once, by the close or a reopening.
#include "chart/t_chart_infopage.h"

#include <algorithm>
#include <cstring>

#include "chart/t_chart_infopage_int.h"
#include "chart/t_chart_pinfo.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_nav_info_phrases.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

NAV_INFO_PAGE s_Info{};
// Pixels of the graph or the photo; a page holds one of them at a time.
alignas(16) U32 s_aSharedBitmapBuffer[NAV_INFO_SHARED_WORDS];

constexpr U32 KEYS_NON_CURSOR = 0xFFEF;
constexpr U32 KEYS_GIVEN_BACK = 0xFFFE;

const FONT_DEF* pFont() { return std_16x17_font_def_ptr; }

void vFreeText(const char* sLine, BOOLEAN bMalloced) {
  if (bMalloced && sLine != nullptr) H_MEMORY_vFree(const_cast<char*>(sLine));
}

// Stores the first u32Length characters of pcText as a page-owned line in a
// block of u32Block bytes (at least u32Length + 1).
BOOLEAN bStore(const char* pcText, U32 u32Length, U32 u32Block, U32 u32Indent) {
  if (s_Info.nCount >= NAV_INFO_MAX_LINES) return FALSE;
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(u32Block));
  if (pc == nullptr) return FALSE;
  std::memcpy(pc, pcText, u32Length);
  pc[u32Length] = '\0';
  const U32 n = s_Info.nCount++;
  ++s_Info.u32Generation;
  s_Info.sLine[n] = pc;
  s_Info.bMallocedLine[n] = TRUE;
  s_Info.nIndent[n] = u32Indent;
  return TRUE;
}

// One wrapped segment from pc: words that fit are taken with the blank after
// them; a word wider than the whole line is broken at the last character that
// fits. Always at least one character, so wrapping advances.
U32 u32Segment(const char* pc, U32 u32StartWidth) {
  U32 u32Width = u32StartWidth;
  U32 u32Taken = 0;
  while (pc[u32Taken] != '\0') {
    U32 u32Word = 0;
    U32 u32WordWidth = u32Width;
    while (pc[u32Taken + u32Word] != '\0' && pc[u32Taken + u32Word] != ' ') {
      const U32 w = G_FONTS_u32GetWidth(pFont(), static_cast<BYTE>(pc[u32Taken + u32Word]));
      if (u32WordWidth + w >= NAV_INFO_LINE_WIDTH) break;
      u32WordWidth += w;
      ++u32Word;
    }
    const char cStop = pc[u32Taken + u32Word];
    if (cStop != '\0' && cStop != ' ') {
      // The word does not fit: end before it, or break it when it starts the segment.
      if (u32Taken == 0) u32Taken = std::max<U32>(u32Word, 1);
      return u32Taken;
    }
    u32Taken += u32Word;
    u32Width = u32WordWidth;
    if (cStop == ' ') {
      u32Width += G_FONTS_u32GetWidth(pFont(), static_cast<BYTE>(' '));
      ++u32Taken;
    }
  }
  return u32Taken;
}

void vWrap(const char* pcText, U32 u32Indent) {
  const char* pc = pcText;
  U32 u32LineIndent = u32Indent;
  while (*pc != '\0' && s_Info.nCount < NAV_INFO_MAX_LINES) {
    const U32 n = u32Segment(pc, NAV_INFO_INDENT_PIXELS * u32LineIndent);
    if (!bStore(pc, n, n + 1, u32LineIndent)) return;
    pc += n;
    u32LineIndent = u32Indent + 1;
  }
}

void vClickGood(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->count <= 1) (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
void vClickBad() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

// Steps the graph's day and draws it again; FALSE without a graph.
BOOLEAN bStepGraphDay(S32 s32Days) {
  if (!s_Info.graph.bGraphPresent) return FALSE;
  T_NAV_INFO_vStepGraphDay(s32Days);
  return TRUE;
}

void vCursorKey(const MSG_KEY_CHANGE* pMsg) {
  const U32 u32Rows = s_Info.graph.bGraphPresent ? NAV_INFO_ROWS_GRAPH : NAV_INFO_ROWS;
  BOOLEAN bDone = FALSE;
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
      if (s_Info.nTop > 0) {
        --s_Info.nTop;
        bDone = TRUE;
      }
      break;
    case CURSOR_SOUTH:
      if (s_Info.nTop + u32Rows < s_Info.nCount) {
        ++s_Info.nTop;
        bDone = TRUE;
      }
      break;
    case CURSOR_EAST:
      bDone = bStepGraphDay(1);
      break;
    case CURSOR_WEST:
      bDone = bStepGraphDay(-1);
      break;
    default:
      break;
  }
  if (bDone) {
    vClickGood(pMsg);
  } else {
    vClickBad();
  }
}

// The graph and photo headers and the photo's path go with the page. The
// pixels are the static shared store: only the headers are pool blocks.
void vFreeImages() {
  T_NAV_INFO_vFreeBitmapHeader(s_Info.graph.pGraphBitmap);
  T_NAV_INFO_vFreeBitmapHeader(s_Info.pPhotoBitmap);
  if (s_Info.pPhotoName != nullptr) H_MEMORY_vFree(s_Info.pPhotoName);
  s_Info.graph = NAV_INFO_GRAPH{};
  s_Info.pPhotoBitmap = nullptr;
  s_Info.pPhotoName = nullptr;
  s_Info.bPhotoPresent = FALSE;
}

}  // namespace

NAV_INFO_PAGE& T_NAV_INFO_sPage() { return s_Info; }

BITMAP* T_NAV_INFO_pCreateSharedBitmap(U32 u32Width, U32 u32Height) {
  const U64 u64Pixels = static_cast<U64>((u32Width + 1u) & ~1u) * ((u32Height + 1u) & ~1u);
  if (u64Pixels > 2ull * NAV_INFO_SHARED_WORDS) return nullptr;
  return G_BUFFERS_pCreateBitmap(u32Width, u32Height, nullptr, s_aSharedBitmapBuffer);
}

void T_NAV_INFO_vFreeBitmapHeader(BITMAP* pBitmap) {
  if (pBitmap != nullptr) H_MEMORY_vFree(pBitmap);
}

void T_NAV_INFO_vFreeMallocedLines() {
  for (U32 i = 0; i < NAV_INFO_MAX_LINES; ++i) {
    if (s_Info.bMallocedLine[i] && s_Info.sLine[i] != nullptr) H_MEMORY_vFree(s_Info.sLine[i]);
    s_Info.sLine[i] = nullptr;
    s_Info.bMallocedLine[i] = FALSE;
    s_Info.nIndent[i] = 0;
  }
  s_Info.nCount = 0;
  s_Info.nTop = 0;
  ++s_Info.u32Generation;
}

BOOLEAN T_NAV_INFO_bStoreCopy(const char* pcText, U32 u32MaxChars, U32 u32Indent) {
  const U32 n = static_cast<U32>(strnlen(pcText, u32MaxChars));
  return bStore(pcText, n, std::max(n + 1, NAV_INFO_LINE_BLOCK), u32Indent);
}

BOOLEAN T_NAV_INFO_bAddCopy(const char* pcText, U32 u32MaxChars) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  if (!s_Info.bActive) return FALSE;
  return T_NAV_INFO_bStoreCopy(pcText, u32MaxChars, 0);
}

BOOLEAN T_NAV_INFO_bAddLine(const char* sLine, BOOLEAN bMalloced, S32 nIndent) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  if (!s_Info.bActive || s_Info.nCount >= NAV_INFO_MAX_LINES || sLine == nullptr) {
    vFreeText(sLine, bMalloced);
    return FALSE;
  }
  const U32 u32Indent = nIndent > 0 ? static_cast<U32>(nIndent) : 0;
  const U32 u32Width = G_STRING_u32GetWidth(pFont(), reinterpret_cast<const BYTE*>(sLine));
  if (u32Width + NAV_INFO_INDENT_PIXELS * u32Indent < NAV_INFO_LINE_WIDTH) {
    (void)T_NAV_INFO_bStoreCopy(sLine, NAV_INFO_LINE_CHARS, u32Indent);
  } else {
    vWrap(sLine, u32Indent);
  }
  vFreeText(sLine, bMalloced);
  return TRUE;
}

void T_NAV_INFO_vSetup(BOOLEAN bIsPhoto, BOOLEAN bIsChart) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  const BOOLEAN bWasActive = s_Info.bActive;
  // A page opened over an open one would otherwise lose its lines and images.
  T_NAV_INFO_vFreeMallocedLines();
  vFreeImages();
  s_Info.bActive = TRUE;
  s_Info.nLang = nCurrentLanguage();
  U32 u32Format = F_DD_MM_MMM;
  if (!H_DATABASE_bFetchU32(KEY_SIPF, &u32Format)) u32Format = F_DD_MM_MMM;
  s_Info.ePosFormat = static_cast<NAV_FORMAT_ENUM>(u32Format);
  s_Info.bWeatherActive = bIsChart ? FALSE : TRUE;
  s_Info.bPhotoActive = bIsPhoto;
  s_Info.pForecastIconDay = {};
  s_Info.pForecastIconNight = {};
  s_Info.u8IconDayLineNumber = {};
  s_Info.u8IconNightLineNumber = {};
  s_Info.psTitle = bIsChart ? &T_NAV_INFO_PHRASES::Chart_Info : &T_NAV_INFO_PHRASES::Weather_Info;
  s_Info.bRetrievingData = TRUE;
  if (bWasActive) return;  // the keys and the layer are held already
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYS_NON_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  (void)U_VIEW_bRegisterLayer(T_NAV_INFO_vRender, NAV_INFO_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
}

void T_NAV_INFO_vResetState() {
  if (!s_Info.bActive) return;
  s_Info.bActive = FALSE;
  T_NAV_INFO_vFreeMallocedLines();
  vFreeImages();
  s_Info.bPhotoActive = FALSE;
  s_Info.bWeatherActive = FALSE;
  s_Info.bRetrievingData = FALSE;
  s_Info.pForecastIconDay = {};
  s_Info.pForecastIconNight = {};
  s_Info.u8IconDayLineNumber = {};
  s_Info.u8IconNightLineNumber = {};
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, KEYS_GIVEN_BACK);
  (void)U_VIEW_bUnRegisterLayer(NAV_INFO_LAYER);
}

void T_NAV_INFO_vReset(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  T_NAV_INFO_vResetState();
}

BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg == nullptr) return FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    if (!s_Info.bActive) return FALSE;
    if ((pMsg->key & (KEYMASK_INFO | KEYMASK_EXIT)) != 0) {
      T_NAV_INFO_vResetState();
      (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    } else if (pMsg->key == KEYMASK_CURSOR) {
      vCursorKey(pMsg);
    } else {
      return FALSE;
    }
  }
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

// ---- accessors ----

BOOLEAN T_NAV_INFO_bIsActive() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.bActive;
}
BOOLEAN T_NAV_INFO_bIsRetrievingData() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.bRetrievingData;
}
BOOLEAN T_NAV_INFO_bIsPhotoPage() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.bActive && s_Info.bPhotoActive ? TRUE : FALSE;
}
BOOLEAN T_NAV_INFO_bPhotoPresent() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.bPhotoPresent;
}
U32 T_NAV_INFO_u32LineCount() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.nCount;
}
U32 T_NAV_INFO_u32Top() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.nTop;
}
const char* T_NAV_INFO_pcLine(U32 u32Index) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return u32Index < s_Info.nCount ? s_Info.sLine[u32Index] : nullptr;
}
U32 T_NAV_INFO_u32Indent(U32 u32Index) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return u32Index < s_Info.nCount ? s_Info.nIndent[u32Index] : 0;
}
const PHRASE* T_NAV_INFO_psTitle() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.psTitle;
}
U8 T_NAV_INFO_u8IconDayLine(U32 u32Day) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return u32Day < 3 ? s_Info.u8IconDayLineNumber[u32Day] : 0;
}
U8 T_NAV_INFO_u8IconNightLine(U32 u32Night) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return u32Night < 3 ? s_Info.u8IconNightLineNumber[u32Night] : 0;
}
std::span<U32, NAV_INFO_SHARED_WORDS> T_NAV_INFO_spSharedBitmapBuffer() {
  return std::span<U32, NAV_INFO_SHARED_WORDS>(s_aSharedBitmapBuffer);
}
NAV_INFO_GRAPH T_NAV_INFO_sGetGraph() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  return s_Info.graph;
}
BOOLEAN T_NAV_INFO_bSetGraph(const NAV_INFO_GRAPH& sGraph) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  if (!s_Info.bActive || s_Info.bPhotoActive || s_Info.bPhotoPresent) return FALSE;
  if (s_Info.graph.pGraphBitmap != nullptr && s_Info.graph.pGraphBitmap != sGraph.pGraphBitmap) {
    T_NAV_INFO_vFreeBitmapHeader(s_Info.graph.pGraphBitmap);
  }
  s_Info.graph = sGraph;
  return TRUE;
}
void T_NAV_INFO_vSetRetrievingData(BOOLEAN bRetrieving) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    s_Info.bRetrievingData = bRetrieving;
  }
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
