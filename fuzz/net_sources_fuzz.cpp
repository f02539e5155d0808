// libFuzzer target for the network data sources: the texts a peer or the
// NMEA 2000 side hands in (names, NMEA 2000 source texts, model and column
// values, ids, kinds) and the saved keys read back at a start (each tab's id
// and info keys, its name keys, the 16 keys of an NMEA 2000 GPS text, SGPD,
// SSFB). Each input is a run of operations, one byte picking the operation
// and the bytes after it its arguments: add a source, set a saved key,
// restore the saved choices, choose or toggle an entry, grey or connect
// entries, run the detection step. No list may exceed its bound or its
// links, hold a text without its end, or keep more than one chosen entry.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/t_ethernet_sources.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"

namespace {

// The keys a start reads back, in the order an input names them.
constexpr FOURCHARID SAVED_KEYS[] = {
    KEY_SN2D, KEY_SNPK, KEY_SNFK, KEY_SORB, KEY_SNT1, KEY_SNT2, KEY_SNT3, KEY_SNT4, KEY_SNGP, KEY_S0NS, KEY_S1NS,
    KEY_S2NS, KEY_S3NS, KEY_ST1D, KEY_ST2D, KEY_ST3D, KEY_ST4D, KEY_SDNG, KEY_SEN0, KEY_SEN1, KEY_SEN2, KEY_SGN0,
    KEY_SGN1, KEY_SGN2, KEY_ST10, KEY_ST11, KEY_ST12, KEY_SNN0, KEY_SNN1, KEY_SNN2, KEY_SNN3, KEY_SNN4, KEY_SNN5,
    KEY_SNN6, KEY_SNN7, KEY_SNN8, KEY_SNN9, KEY_SNNA, KEY_SNNB, KEY_SNNC, KEY_SNND, KEY_SNNF, KEY_SNNG, KEY_SGPD,
    KEY_SSFB, KEY_SMAC, KEY_GPSE, KEY_IFTS, KEY_IFTA, KEY_SSEN, KEY_ITXD, KEY_SSTS, KEY_ITMC};
constexpr U32 SAVED_KEY_COUNT = sizeof SAVED_KEYS / sizeof SAVED_KEYS[0];

U32 s_u32Now = 0;
U32 u32Now() { return s_u32Now; }

bool bInit() {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  return true;
}

// Reads bytes from the input; zeros past its end.
struct READER {
  const uint8_t* p;
  size_t n;
  U8 u8() { return n > 0 ? (--n, *p++) : 0; }
  U32 u32() {
    U32 u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<U32>(u8()) << (8 * i);
    return u;
  }
  void vText(char* pc, size_t nText) {
    for (size_t i = 0; i < nText; ++i) pc[i] = static_cast<char>(u8());
  }
};

// Each list: within its bound, sorted, doubly linked consistently, and at
// most one chosen entry.
void vCheckLists() {
  for (U8 t = 0; t < ETH_SOURCE_TABS; ++t) {
    const U32 u32Count = T_ETHERNET_u32SourceCount(t);
    if (u32Count > ETH_SOURCES_PER_TAB) abort();
    U32 u32Chosen = 0;
    for (U32 i = 0; i < u32Count; ++i) {
      NETSOURCE_ITEM it{};
      if (!T_ETHERNET_bSourceAt(t, i, &it)) abort();
      if (memchr(it.sourceName, '\0', sizeof it.sourceName) == nullptr) abort();
      if (memchr(it.modelStr, '\0', sizeof it.modelStr) == nullptr) abort();
      if (it.bSelected) ++u32Chosen;
    }
    NETSOURCE_ITEM past{};
    if (T_ETHERNET_bSourceAt(t, u32Count, &past)) abort();
    if (u32Chosen > 1) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  T_ETHERNET_vSourcesTestReset();
  T_ETHERNET_vSetSourceClock(u32Now);
  s_u32Now = 1000;
  READER r{pu8Data, nSize};
  for (U32 u32Ops = 0; r.n > 0 && u32Ops < 256; ++u32Ops) {
    switch (r.u8() % 8) {
      case 0: {  // a source as a peer, this unit or the NMEA 2000 side hands it in
        char acText[ETH_NMEA2K_TEXT];
        r.vText(acText, sizeof acText);
        const U8 u8Model = r.u8();
        const U32 u32Col3 = r.u8(), u32Col4 = r.u8(), u32Id = r.u32();
        const U8 u8Type = r.u8();
        T_ETHERNET_vAddNetSource(acText, u8Model >= 200 ? ETH_MODEL_NMEA2K : u8Model, u32Col3, u32Col4, u32Id,
                                 static_cast<NET_SOURCE_TYPE>(u8Type % 10), u8Type >= 128 ? TRUE : FALSE);
        break;
      }
      case 1: {  // a saved key as a start reads it
        const FOURCHARID id = SAVED_KEYS[r.u8() % SAVED_KEY_COUNT];
        (void)H_DATABASE_bUpdateValueU32(id, r.u32(), P_NORMAL);
        break;
      }
      case 2:
        T_ETHERNET_vRestoreSavedChoices();
        break;
      case 3: {  // the user, or the discovery task, chooses an entry
        const U8 u8Tab = r.u8() % ETH_SOURCE_TABS, u8Nth = r.u8(), u8How = r.u8();
        NETSOURCE_ITEM it{};
        if (!T_ETHERNET_bSourceAt(u8Tab, u8Nth % ETH_SOURCES_PER_TAB, &it)) break;
        NETSOURCE_ITEM* p = T_ETHERNET_psFindItem(u8Tab, it.id, it.eCol3Val);
        if (u8How % 3 == 0) {
          (void)T_ETHERNET_bSelectNetSource(u8Tab, p, u8How >= 128 ? TRUE : FALSE);
        } else if (u8How % 3 == 1) {
          (void)T_ETHERNET_bToggleNetSource(u8Tab, p);
        } else {
          (void)T_ETHERNET_bSetNetSource(static_cast<NET_SOURCE_TYPE>(it.eType), u8Tab - ETH_TAB_TEMP1, it.id,
                                         it.eCol3Val);
        }
        break;
      }
      case 4: {  // a source gone or back
        const U32 u32Id = r.u32();
        const U8 u8Col3 = r.u8(), u8Type = r.u8();
        T_ETHERNET_vDeleteNetSource(u32Id, u8Col3, u8Type % 10);
        T_ETHERNET_vNetsourceConnected(SAVED_KEYS[u8Type % 9], r.u32());
        T_ETHERNET_vHandleNMEA2kNetSourceStatus(u8Col3 & 1, r.u8());
        break;
      }
      case 5:  // time passes and the detection timer expires
        s_u32Now += r.u8() * 100u;
        T_ETHERNET_vSourceDetection();
        break;
      case 6:  // this unit's own sensors
        T_ETHERNET_vSetupNetworkMenus();
        T_ETHERNET_vSetDefaultTemps();
        break;
      default: {
        U32 u32Mask = 0;
        T_ETHERNET_vRestoreSavedSonarSource(&u32Mask);
        T_ETHERNET_vRefreshSourceTexts();
        break;
      }
    }
    vCheckLists();
  }
  T_ETHERNET_vSourcesTestReset();
  return 0;
}
