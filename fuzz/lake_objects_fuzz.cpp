// libFuzzer target: object, name, long-text and grid-object files of a
// lake-chart card. The input holds four sections separated by lines "@@":
// the point file, a name file (written as both the city and the lake-name
// file), text.bin and a grid-object file (written for every grid); the card
// has the demonstration card's three grids. Objects of every kind and names
// are enumerated over windows with and without long texts and name limits,
// and the texts at positions are asked for. Whatever the files hold, every
// object handed out is of the kind asked, lies in its window and carries a
// terminated text of its stated length, the walks end, and closing the card
// gives back every block of the engine heap.
#include <climits>
#include <cstring>

#include "lake_fuzz_support.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_objtext.h"

namespace {

constexpr S32 E0 = 455000, N0 = 4980000;
constexpr S32 MAX_HANDED_OUT = 100000;  // far above what 4 KiB of records can give

void vCheck(const MapObject* p, S32 s32Kind, const FNW_BOUNDS& w) {
  if (p->kind != s32Kind || p->textLength < 0 || static_cast<S32>(strlen(p->text)) != p->textLength ||
      !PointInBound(p->x, p->y, w)) {
    abort();
  }
}

void vEnumerate(S32 x, S32 y, double dRadius, double dScale, S32 s32Kind, bool bNames) {
  ObjectEnumerator* e = nullptr;
  if (!FnwBeginEnumObjects(x, y, dRadius, dScale, s32Kind, &e)) {
    if (e != nullptr) abort();
    return;
  }
  const FNW_BOUNDS w = e->window;
  MapObject* p = nullptr;
  S32 n = 0;
  while (bNames ? FnwEnumNextName(e, &p) : FnwEnumNextObject(e, &p)) {
    vCheck(p, s32Kind < 0 ? -s32Kind : s32Kind, w);
    cl_free(p);
    if (++n > MAX_HANDED_OUT) abort();
  }
  if (p != nullptr) abort();
  FnwEndEnumObjects(e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  FUZZ_vClearDir(lakefuzz::sFolder());
  lakefuzz::vWriteCard(lakefuzz::sFolder(), 'D', 1,
                       {lakefuzz::GRID{1, E0, N0, 2048, 2, 2, 128.0}, lakefuzz::GRID{2, E0, N0, 1024, 4, 3, 64.0},
                        lakefuzz::GRID{3, E0, N0, 512, 8, 6, 32.0}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(pu8Data, nSize, "\n@@\n", 4);
  const std::string& sFolder = lakefuzz::sFolder();
  (void)FUZZ_bWriteFile(sFolder + "mnpnts.bin", parts[0]);
  (void)FUZZ_bWriteFile(sFolder + "mncities.bin", parts[1]);
  (void)FUZZ_bWriteFile(sFolder + "mnlnames.bin", parts[1]);
  (void)FUZZ_bWriteFile(sFolder + "mntext.bin", parts[2]);
  for (const char* pc : {"mn1S.bin", "mn2S.bin", "mn3S.bin"}) (void)FUZZ_bWriteFile(sFolder + pc, parts[3]);
  if (FnwToCorvaneInit(sFolder.c_str(), nullptr) != 15) abort();
  struct WINDOW {
    S32 x, y;
    double dRadius;
  };
  for (const WINDOW& w : {WINDOW{E0 + 2048, N0 + 1536, 3000}, WINDOW{E0 + 1000, N0 + 900, 400},
                          WINDOW{E0 - 100, N0 - 100, 150}}) {
    struct OBJECTS {
      S32 s32Kind;
      CL_BOOL bLong;
    };
    for (const OBJECTS& o : {OBJECTS{3, TRUE}, OBJECTS{-3, TRUE}, OBJECTS{4, FALSE}, OBJECTS{13, TRUE}}) {
      WantExtendedText = o.bLong;
      vEnumerate(w.x, w.y, w.dRadius, 5.0, o.s32Kind, false);
    }
    // Cities without limits, lakes one a cell from a population of 500.
    for (const S32 s32Kind : {11, -12}) {
      MaxNamesPerTile = s32Kind == 11 ? INT_MAX : 1;
      MinPopulation = s32Kind == 11 ? 0 : 500;
      vEnumerate(w.x, w.y, w.dRadius, 30.0, s32Kind, true);
    }
    // The texts at the position: no tiles, so the symbols near it.
    ObjectTextEnumerator* h = nullptr;
    if (!FnwBeginEnumObjectsText(w.x, w.y, w.dRadius, 2.0, &h)) abort();
    char ac[40];
    S32 n = 0;
    while (FnwEnumNextObjectText(h, ac, sizeof ac - 1)) {
      if (strnlen(ac, sizeof ac) == sizeof ac || ++n > MAX_HANDED_OUT) abort();
    }
    if (ac[0] != '\0') abort();
    FnwEndEnumObjectsText(h);
  }
  MaxNamesPerTile = INT_MAX;
  MinPopulation = 0;
  lakefuzz::vCloseAndCheck();
  return 0;
}
