// Map objects, names and symbol lists: the objects and names of a generated
// card come out exactly for windows that cut cells, with their long texts;
// files that are missing or name an unknown grid refuse to start; damaged
// cells, symbol lists and symbol names.
#include "lakechart/fnw_objects.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "lake_fixture.h"

namespace {

using lakecard::NAME;
using lakecard::POINT_OBJECT;

// One object as handed out: kind, symbol, position, text.
using SEEN = std::tuple<S32, S32, S32, S32, std::string>;

class Objects : public LakeTest {
 protected:
  static constexpr S32 E0 = 455000, N0 = 4980000;  // the grids' south-west corner

  // Objects of the point file (grid 1: cells of 1,024 m, 4 x 3) and the kind
  // each must have.
  struct OBJECT {
    POINT_OBJECT o;
    S32 s32Kind;
    const char* pcLongText;  // in text.bin under the id, or null
  };
  const std::vector<OBJECT> m_objects = {
      {POINT_OBJECT{10, 12, 0, E0 + 100.0, N0 + 100.0, ""}, 3, nullptr},
      {POINT_OBJECT{11, 7, 2, E0 + 1000.0, N0 + 1030.0, ""}, 3, "Rock pile, 2 ft at low water"},
      {POINT_OBJECT{12, 30, 1, E0 + 1500.0, N0 + 600.0, ""}, 4, "Chart text twelve"},
      {POINT_OBJECT{13, 9, 0, E0 + 2100.0, N0 + 2500.0, "Fuel Dock"}, 4, nullptr},
      {POINT_OBJECT{14, 5, 7, E0 + 3900.0, N0 + 2900.0, ""}, 3, nullptr},  // a long text that is not there
      {POINT_OBJECT{15, -5001, 0, E0 + 1800.0, N0 + 1800.0, "35"}, 13, nullptr},
  };

  lakecard::CARD WriteObjectCard(const std::string& sName) {
    lakecard::CARD card = lakecard::DefaultCard(Folder(sName), 16);
    card.points.clear();
    card.texts.clear();
    for (const OBJECT& x : m_objects) {
      card.points.push_back(x.o);
      if (x.pcLongText != nullptr) card.texts.push_back(lakecard::LONG_TEXT{x.o.s32Id, x.pcLongText});
    }
    EXPECT_TRUE(lakecard::bWriteCard(card));
    return card;
  }

  static std::multiset<SEEN> Enumerate(S32 x, S32 y, double dRadius, double dScale, S32 s32Kind, bool bNames) {
    std::multiset<SEEN> seen;
    ObjectEnumerator* e = nullptr;
    if (!FnwBeginEnumObjects(x, y, dRadius, dScale, s32Kind, &e)) return seen;
    MapObject* p = nullptr;
    while (bNames ? FnwEnumNextName(e, &p) : FnwEnumNextObject(e, &p)) {
      EXPECT_EQ(p->textLength, static_cast<S32>(strlen(p->text)));
      seen.insert(SEEN{p->kind, p->symbol, p->x, p->y, p->text});
      cl_free(p);
    }
    FnwEndEnumObjects(e);
    return seen;
  }
};

TEST_F(Objects, PointObjectsOfWindowsThatCutCells) {
  const lakecard::CARD card = WriteObjectCard("points");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  struct WINDOW {
    const char* pcName;
    S32 x, y;
    double dRadius;
  };
  const WINDOW windows[] = {
      {"the whole grid", E0 + 2048, N0 + 1536, 3000},
      {"round a cell corner", E0 + 1024, N0 + 1024, 300},
      {"inside one cell", E0 + 1600, N0 + 800, 500},
      {"west of the grid", E0 - 5000, N0 + 1000, 1000},
      {"over the grid's south-west corner", E0, N0, 200},
      {"a window whose edge runs through an object", E0 + 2100, N0 + 2000, 500},
      {"the north-east corner", E0 + 4096, N0 + 3072, 300},
  };
  for (const WINDOW& w : windows) {
    const S32 h = static_cast<S32>(w.dRadius + 0.5);
    for (const S32 s32Kind : {3, -3, 4, -4}) {
      for (const CL_BOOL bLongTexts : {TRUE, FALSE}) {
        WantExtendedText = bLongTexts;
        std::multiset<SEEN> want;
        for (const OBJECT& x : m_objects) {
          const lakecard::PLACE p = lakecard::Place(card, 1, x.o.dE, x.o.dN);
          if (x.s32Kind != std::abs(s32Kind) || p.s32E < w.x - h || p.s32E > w.x + h || p.s32N < w.y - h ||
              p.s32N > w.y + h) {
            continue;
          }
          // Only a positive kind fetches texts: the name, else the long text
          // when long texts are wanted.
          std::string sText = x.o.sName;
          if (sText.empty() && x.pcLongText != nullptr && bLongTexts) sText = x.pcLongText;
          want.insert(SEEN{x.s32Kind, x.o.s16Symbol, p.s32E, p.s32N, s32Kind > 0 ? sText : ""});
        }
        EXPECT_EQ(Enumerate(w.x, w.y, w.dRadius, 4.0, s32Kind, false), want)
            << w.pcName << ", kind " << s32Kind << (bLongTexts ? " with" : " without") << " long texts";
      }
    }
  }
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

TEST_F(Objects, NamesWithTheirLimits) {
  lakecard::CARD card = lakecard::DefaultCard(Folder("names"), 16);
  // Grid 0: cells of 2,048 m, 2 x 2. Cell 0 holds three lakes stored as the
  // card gives them, not sorted.
  card.bSortNames = false;
  card.names = {
      NAME{900, 2, E0 + 300.0, N0 + 300.0, "07", "Big Lake"},
      NAME{400, 2, E0 + 600.0, N0 + 300.0, "12", "Small Lake"},
      NAME{800, 2, E0 + 900.0, N0 + 300.0, "x", "Mid Lake"},
      NAME{700, 2, E0 + 2500.0, N0 + 2500.0, "03", "Far Lake"},
      NAME{5000, 1, E0 + 400.0, N0 + 400.0, "", "Harbor Town"},
  };
  ASSERT_TRUE(lakecard::bWriteCard(card));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const auto At = [&card](size_t i, S32 s32Kind) {
    const NAME& n = card.names[i];
    const lakecard::PLACE p = lakecard::Place(card, 0, n.dE, n.dN);
    return SEEN{s32Kind, n.s16Type, p.s32E, p.s32N, n.sText};
  };
  struct CASE {
    const char* pcName;
    S32 s32Kind, s32MaxPerCell, s32MinPopulation;
    double dRadius;
    std::vector<size_t> want;
  };
  const CASE cases[] = {
      {"every lake", 12, 100, 0, 5000, {0, 1, 2, 3}},
      {"every lake, the kind negative", -12, 100, 0, 5000, {0, 1, 2, 3}},
      {"the city", 11, 100, 0, 5000, {4}},
      {"one name per cell", 12, 1, 0, 5000, {0, 3}},
      {"a name below the smallest population ends its cell", 12, 100, 500, 5000, {0, 3}},
      {"a window that cuts cell 0 after its first lake", 12, 100, 0, 550, {0}},
  };
  for (const CASE& c : cases) {
    MaxNamesPerTile = c.s32MaxPerCell;
    MinPopulation = c.s32MinPopulation;
    std::multiset<SEEN> want;
    for (size_t i : c.want) want.insert(At(i, std::abs(c.s32Kind)));
    const S32 x = c.dRadius > 1000 ? E0 + 2048 : E0, y = c.dRadius > 1000 ? N0 + 2048 : N0;
    EXPECT_EQ(Enumerate(x, y, c.dRadius, 30.0, c.s32Kind, true), want) << c.pcName;
  }
  // The lake's two-character code as a number; a city's is 1.
  MaxNamesPerTile = 100;
  MinPopulation = 0;
  ObjectEnumerator* e = nullptr;
  ASSERT_TRUE(FnwBeginEnumObjects(E0, N0, 400, 30.0, 12, &e));
  MapObject* p = nullptr;
  ASSERT_TRUE(FnwEnumNextName(e, &p));
  EXPECT_STREQ(p->text, "Big Lake");
  EXPECT_EQ(p->labelCode, 7);
  EXPECT_EQ(p->population, 900);
  cl_free(p);
  FnwEndEnumObjects(e);
}

TEST_F(Objects, FilesThatCannotStartAnEnumeration) {
  const lakecard::CARD card = WriteObjectCard("refused");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const std::string sBase = card.sFolder + card.sPrefix;
  // A point file that names grid 99, which the card does not have.
  ASSERT_TRUE(lakecard::bWriteFile(sBase + "pnts.bin", lakecard::ObjectFile({}, 99, 4, 2)));
  ASSERT_TRUE(std::filesystem::remove(sBase + "cities.bin"));
  ASSERT_TRUE(lakecard::bWriteFile(sBase + "lnames.bin", {1, 2, 3}));
  struct CASE {
    const char* pcName;
    S32 s32Kind;
  };
  for (const CASE& c : {CASE{"unknown grid", 3}, CASE{"missing file", 11}, CASE{"no trailer", 12}}) {
    ObjectEnumerator* e = reinterpret_cast<ObjectEnumerator*>(1);
    EXPECT_FALSE(FnwBeginEnumObjects(E0 + 2000, N0 + 1500, 5000, 4.0, c.s32Kind, &e)) << c.pcName;
    EXPECT_EQ(e, nullptr) << c.pcName;
  }
  MapObject* p = nullptr;
  EXPECT_FALSE(FnwEnumNextObject(nullptr, &p));
  FnwEndEnumObjects(nullptr);
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0) << "nothing kept by a refused start";
}

// A cell whose data is no whole number of records hands out its whole
// records and reports the file damaged.
TEST_F(Objects, CellDataBeyondTheLastWholeRecordIsDamage) {
  const lakecard::CARD card = WriteObjectCard("damaged");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const lakecard::PLACE p0 = lakecard::Place(card, 1, E0 + 100.0, N0 + 100.0);
  std::vector<U8> data = lakecard::PointRecord(POINT_OBJECT{1, 3, 0, 0, 0, ""}, p0.s16X, p0.s16Y);
  const std::vector<U8> second = lakecard::PointRecord(POINT_OBJECT{2, 4, 0, 0, 0, ""}, p0.s16X, p0.s16Y);
  data.insert(data.end(), second.begin(), second.begin() + 40);  // 36 bytes short
  ASSERT_TRUE(lakecard::bWriteFile(card.sFolder + "mnpnts.bin",
                                   lakecard::ObjectFile({lakecard::RECORD{p0.s32Cell, data}}, 2, 4, 2)));
  ObjectEnumerator* e = nullptr;
  ASSERT_TRUE(FnwBeginEnumObjects(E0, N0, 500, 4.0, 3, &e));
  MapObject* p = nullptr;
  ASSERT_TRUE(FnwEnumNextObject(e, &p));
  EXPECT_EQ(p->symbol, 3);
  cl_free(p);
  EXPECT_FALSE(FnwEnumNextObject(e, &p)) << "the part record is not read";
  EXPECT_TRUE(FnwEnumObjectsDamaged(e));
  EXPECT_EQ(FnwDamagedCells(), 1);
  FnwEndEnumObjects(e);
}

// Grid objects come from the file of the grid whose resolution suits the
// scale, never coarser than the grid chosen for 800 m per pixel.
TEST_F(Objects, GridObjectsFromTheGridOfTheScale) {
  lakecard::CARD card = lakecard::DefaultCard(Folder("shields"), 16);
  card.grids = {lakecard::GRID{1, 900.0, 1, 1}, lakecard::GRID{2, 400.0, 2, 2}, lakecard::GRID{3, 8.0, 80, 80}};
  card.gridObjects.clear();
  for (S32 g = 0; g < 3; ++g) {
    card.gridObjects.push_back(
        POINT_OBJECT{g, static_cast<S16>(-(5000 + g)), 0, E0 + 5000.0, N0 + 5000.0, "G" + std::to_string(g), g});
  }
  ASSERT_TRUE(lakecard::bWriteCard(card));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  struct CASE {
    double dScale;
    const char* pcWant;
  };
  // Resolutions 900, 400 and 8: at 1,000 m per pixel the 900 m grid would
  // do, but the grid for 800 is taken; finer than every grid, the last.
  for (const CASE& c : {CASE{2000.0, "G1"}, CASE{1000.0, "G1"}, CASE{800.0, "G1"}, CASE{500.0, "G1"}, CASE{300.0, "G2"},
                        CASE{8.0, "G2"}, CASE{1.0, "G2"}}) {
    const std::multiset<SEEN> seen = Enumerate(E0 + 5000, N0 + 5000, 100, c.dScale, 13, false);
    ASSERT_EQ(seen.size(), 1u) << c.dScale;
    EXPECT_EQ(std::get<4>(*seen.begin()), c.pcWant) << c.dScale;
    EXPECT_EQ(std::get<0>(*seen.begin()), 13);
  }
}

TEST_F(Objects, RecordHelpers) {
  struct CASE {
    const char* pcName;
    POINT_OBJECT o;
    S32 s32Kind, s32Symbol, s32Result;
  };
  const CASE cases[] = {
      {"negative symbol, empty name: a grid object", POINT_OBJECT{1, -7, 0, 0, 0, ""}, 13, 7, 13},
      {"text flag 1: a chart text", POINT_OBJECT{1, 7, 1, 0, 0, ""}, 4, 7, 0},
      {"text flag 0: a navaid", POINT_OBJECT{1, 7, 0, 0, 0, ""}, 3, 7, 0},
      {"a long text alone: still a navaid", POINT_OBJECT{1, 7, 2, 0, 0, ""}, 3, 7, 0},
      {"a name: a chart text", POINT_OBJECT{1, 7, 0, 0, 0, "Dock"}, 4, 7, 0},
      {"a name of 64 characters, no zero", POINT_OBJECT{1, 7, 0, 0, 0, std::string(64, 'n')}, 4, 7, 0},
  };
  for (const CASE& c : cases) {
    const std::vector<U8> r = lakecard::PointRecord(c.o, 5000, 9999);
    ASSERT_EQ(r.size(), static_cast<size_t>(FNW_POINT_RECORD_SIZE));
    FNW_POINT_REC d;
    EXPECT_EQ(DecodePointRec(&d, r.data()), c.s32Result) << c.pcName;
    EXPECT_EQ(d.s32Kind, c.s32Kind) << c.pcName;
    EXPECT_EQ(d.s32Symbol, c.s32Symbol) << c.pcName;
    EXPECT_EQ(std::string(d.acName), c.o.sName) << c.pcName;
    EXPECT_EQ(d.s32X, 5000);
    EXPECT_EQ(d.s32Y, 9999);
  }
  // Fractions of a cell: 5,000 of a 1,000 m cell is 500 m, 9,999 is 999 m.
  EXPECT_EQ(FnwCellFractionToWorld(100, 1000, 5000), 600);
  EXPECT_EQ(FnwCellFractionToWorld(100, 1000, 9999), 1099);
  EXPECT_EQ(FnwCellFractionToWorld(-2000000000, 1000000, 30000), -2000000000 + 3000000);

  const std::vector<U8> n = lakecard::NameRecord(NAME{1234, 2, 0, 0, "42", std::string(70, 'L')}, 10, 20);
  ASSERT_EQ(n.size(), static_cast<size_t>(FNW_NAME_RECORD_SIZE));
  FNW_NAME_REC nr;
  DecodeNameRec(&nr, n.data());
  EXPECT_EQ(nr.s32Population, 1234);
  EXPECT_EQ(nr.s32Type, 2);
  EXPECT_EQ(std::string(nr.acText), std::string(68, 'L')) << "cut to its field";
  EXPECT_EQ(nr.acCode[1], '2');

  const std::vector<U8> t = lakecard::ContourTextRecord(3, '7', 1200, -5, 14, 3599);
  FNW_CTEXT_REC tr;
  DecodeTextRec(&tr, t.data());
  EXPECT_EQ(tr.s16Position, 3);
  EXPECT_EQ(tr.u8Char, '7');
  EXPECT_EQ(tr.s16X, 1200);
  EXPECT_EQ(tr.s16Y, -5);
  EXPECT_EQ(tr.s16FontSize, 14);
  EXPECT_EQ(tr.s16Angle, 3599);

  MapObject* pNavaid = static_cast<MapObject*>(cl_malloc(sizeof(MapObject) + 8));
  memset(pNavaid, 0, sizeof *pNavaid);
  pNavaid->kind = 3;
  pNavaid->symbol = 12;
  pNavaid->x = 7;
  pNavaid->y = 9;
  pNavaid->text = reinterpret_cast<char*>(pNavaid + 1);
  memcpy(pNavaid->text, "Ramp", 5);
  pNavaid->textLength = 4;
  S32 x = 0, y = 0, s = 0;
  char ac[8];
  EXPECT_EQ(FnwGetChartText(pNavaid, 4, &x, &y, ac, 2), 0) << "another kind";
  EXPECT_EQ(FnwGetChartText(pNavaid, 0, &x, &y, ac, 2), 2);
  EXPECT_STREQ(ac, "Ra");
  EXPECT_TRUE(FnwGetNavaidData(pNavaid, &x, &y, &s));
  EXPECT_EQ(s, 12);
  pNavaid->kind = 4;
  EXPECT_FALSE(FnwGetNavaidData(pNavaid, &x, &y, &s));
  EXPECT_TRUE(FnwGetHighwayShieldData());
  cl_free(pNavaid);
}

TEST_F(Objects, SymbolNames) {
  lakecard::CARD card = WriteObjectCard("objlst");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const std::string sPath = card.sFolder + "mnobjlst.txt";
  const auto Write = [&sPath](const std::string& s) {
    ASSERT_TRUE(lakecard::bWriteFile(sPath, std::vector<U8>(s.begin(), s.end())));
  };
  struct CASE {
    const char* pcName;
    std::string sFile;
    S32 s32Symbol;
    bool bFound;
    const char* pcWant;
  };
  // The key's comma would be the 1,025th byte.
  const std::string sFar = std::string(1021, ' ') + "|44,Far Away\r";
  const std::string sNear = std::string(1020, ' ') + "|44,Far Away\r";
  const CASE cases[] = {
      {"an entry", "|7,Buoy\r|12,Boat Ramp\r", 12, true, "Boat Ramp"},
      {"the key ends with a comma", "|12,Boat Ramp\r", 1, false, ""},
      {"the last entry without a carriage return", "|7,Buoy\r|12,Boat Ramp", 12, true, "Boat Ramp"},
      {"an entry beyond the first 1,024 bytes", sFar, 44, false, ""},
      {"a key that ends at the 1,024th byte: an empty name", sNear, 44, true, ""},
      {"a negative symbol", "|-3,Odd\r", -3, true, "Odd"},
  };
  for (const CASE& c : cases) {
    Write(c.sFile);
    char ac[64] = "stale";
    EXPECT_EQ(FnwGetObjectNameFromID(c.s32Symbol, ac, sizeof ac) != FALSE, c.bFound) << c.pcName;
    EXPECT_STREQ(ac, c.pcWant) << c.pcName;
  }
  Write("|12,Boat Ramp\r");
  char acSmall[5];
  EXPECT_TRUE(FnwGetObjectNameFromID(12, acSmall, sizeof acSmall));
  EXPECT_STREQ(acSmall, "Boat") << "cut to the caller's buffer";
  std::filesystem::remove(sPath);
  char ac[8];
  EXPECT_FALSE(FnwGetObjectNameFromID(12, ac, sizeof ac));
}

// The symbol depth list holds 4,096 codes; a list that claims more, or a
// maximum below its minimum, or less data than it claims, is refused and
// the list stays as it was.
TEST_F(Objects, SymbolDepthLists) {
  const std::string sFolder = Folder("symbols");
  const auto List = [](S16 s16Min, S16 s16Max, size_t nEntries, size_t nBytesEach) {
    std::vector<U8> v = {static_cast<U8>(s16Min), static_cast<U8>(static_cast<U16>(s16Min) >> 8),
                         static_cast<U8>(s16Max), static_cast<U8>(static_cast<U16>(s16Max) >> 8)};
    for (size_t i = 0; i < nEntries; ++i) {
      for (size_t k = 0; k < nBytesEach; ++k) v.push_back(static_cast<U8>(nBytesEach == 2 ? 200 + k : i + k));
    }
    return v;
  };
  struct CASE {
    const char* pcName;
    const char* pcFile;
    std::vector<U8> bytes;
    bool bLoaded;
    S32 s32Min, s32Max;
  };
  const CASE cases[] = {
      {"wide", "mnsymls2.bin", List(10, 12, 3, 4), true, 10, 12},
      {"narrow, bytes without sign", "mnsymlst.bin", List(-2, 1, 4, 2), true, -2, 1},
      {"the whole table", "mnsymls2.bin", List(0, 4095, 4096, 4), true, 0, 4095},
      {"one more than the table holds", "mnsymls2.bin", List(0, 4096, 4097, 4), false, 0, 0},
      {"maximum below minimum", "mnsymls2.bin", List(5, 4, 0, 4), false, 0, 0},
      {"a list far beyond the table", "mnsymls2.bin", List(-32768, 32767, 8, 4), false, 0, 0},
      {"shorter than it claims", "mnsymls2.bin", List(0, 9, 5, 4), false, 0, 0},
      {"no header", "mnsymls2.bin", {1, 2, 3}, false, 0, 0},
  };
  for (const CASE& c : cases) {
    std::filesystem::remove_all(sFolder);
    ASSERT_TRUE(lakecard::bWriteFile(sFolder + c.pcFile, c.bytes));
    // A known list first: a refused file leaves it.
    SymDepMinSym = 100;
    SymDepMaxSym = 100;
    SymDep[0][0] = 77;
    EXPECT_EQ(LoadCorvaneSymList(sFolder.c_str()) != FALSE, c.bLoaded) << c.pcName;
    S32 d1 = 0, d2 = 0;
    if (!c.bLoaded) {
      EXPECT_TRUE(FnwSymbolDepths(100, &d1, &d2)) << c.pcName;
      EXPECT_EQ(d1, 77) << c.pcName;
      continue;
    }
    EXPECT_EQ(SymDepMinSym, c.s32Min) << c.pcName;
    EXPECT_EQ(SymDepMaxSym, c.s32Max) << c.pcName;
    EXPECT_FALSE(FnwSymbolDepths(c.s32Min - 1, &d1, &d2)) << c.pcName;
    EXPECT_FALSE(FnwSymbolDepths(c.s32Max + 1, &d1, &d2)) << c.pcName;
    ASSERT_TRUE(FnwSymbolDepths(c.s32Max, &d1, &d2)) << c.pcName;
    if (std::string(c.pcFile) == "mnsymlst.bin") {
      EXPECT_EQ(d1, 200);
      EXPECT_EQ(d2, 201);
    } else {
      const S32 i = c.s32Max - c.s32Min;
      EXPECT_EQ(d1, static_cast<S16>((i & 0xFF) | ((i + 1) & 0xFF) << 8)) << c.pcName;
    }
  }
  // Neither file.
  std::filesystem::remove_all(sFolder);
  std::filesystem::create_directories(sFolder);
  EXPECT_FALSE(LoadCorvaneSymList(sFolder.c_str()));
  EXPECT_EQ(SymDepMinSym, 100);

  // The engine start loads the card's list; a card without one has none.
  const lakecard::CARD card = WriteDefaultCard("with_list", 16);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  S32 d1 = 0, d2 = 0;
  ASSERT_TRUE(FnwSymbolDepths(3, &d1, &d2));
  EXPECT_EQ(d1, card.basin.s32Step);
  EXPECT_EQ(d2, 2 * card.basin.s32Step);
  ASSERT_TRUE(FnwSymbolDepths(4, &d1, &d2));
  EXPECT_EQ(d1, 2 * card.basin.s32Step);
  EXPECT_EQ(d2, 0) << "a contour line";
  lakecard::CARD bare = lakecard::DefaultCard(Folder("without_list"), 16);
  bare.eSymbolList = lakecard::SYMBOL_LIST::NONE;
  ASSERT_TRUE(lakecard::bWriteCard(bare));
  ASSERT_EQ(FnwToCorvaneInit(bare.sFolder.c_str(), nullptr), 15);
  EXPECT_FALSE(FnwSymbolDepths(3, &d1, &d2)) << "no list carried over from the card before";
}

}  // namespace
