// STAND-IN info page record and line store; see the header.
#include "chart/t_chart_infopage_standin.h"

#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "ui/g_buffers.h"

U32 s_aSharedBitmapBuffer[NAV_INFO_SHARED_BITMAP_WORDS];

namespace {
NAV_INFO_PAGE s_Info{};
U32 s_u32Room = NAV_INFO_MAX_LINES;

void vFreeAll() {
  for (U32 i = 0; i < s_Info.nCount; ++i) {
    if (s_Info.bMallocedLine[i]) H_MEMORY_vFree(s_Info.sLine[i]);
  }
  G_BUFFERS_vFreeFullScreenBitmapHeader(s_Info.pGraphBitmap);
  s_Info = NAV_INFO_PAGE{};
}

void vTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  vFreeAll();
  s_u32Room = NAV_INFO_MAX_LINES;
}
TEST_RESET(TEST_RESET_UI, vTestReset);
}  // namespace

NAV_INFO_PAGE* T_NAV_INFO_psPage() { return &s_Info; }

BOOLEAN T_NAV_INFO_bAddLine(const char* sLine, BOOLEAN bMalloced, S32 nIndent) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  BOOLEAN bAdded = FALSE;
  if (s_Info.bActive && s_Info.nCount < NAV_INFO_MAX_LINES && s_Info.nCount < s_u32Room) {
    const size_t n = std::strlen(sLine);
    auto* p = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n + 1)));
    if (p != nullptr) {
      std::memcpy(p, sLine, n + 1);
      s_Info.sLine[s_Info.nCount] = p;
      s_Info.bMallocedLine[s_Info.nCount] = TRUE;
      s_Info.nIndent[s_Info.nCount] = static_cast<U32>(nIndent);
      ++s_Info.nCount;
      bAdded = TRUE;
    }
  }
  if (bMalloced) H_MEMORY_vFree(const_cast<char*>(sLine));
  return bAdded;
}

void T_NAV_INFO_STANDIN_vOpen() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  vFreeAll();
  s_Info.bActive = TRUE;
  s_Info.nLang = nCurrentLanguage();
  s_Info.ePosFormat = static_cast<NAV_FORMAT_ENUM>(H_KEY_tGet(KEY_SIPF, F_DD_MM_MMM));
}

void T_NAV_INFO_STANDIN_vClose() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  vFreeAll();
}

void T_NAV_INFO_STANDIN_vSetRoom(U32 u32Lines) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  s_u32Room = u32Lines;
}
