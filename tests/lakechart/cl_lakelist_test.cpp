// Lake list: generated lakelist.txt files read back through the queries,
// damaged lines left out without disturbing their neighbours, and the
// neutral answers for records that do not exist.
#include <cstring>

#include "lake_fixture.h"
#include "lakechart/cl_instance.h"
#include "lakechart/cl_lakelist.h"

namespace {

class LakeListTest : public LakeTest {
 protected:
  void SetUp() override {
    LakeTest::SetUp();
    m_sFolder = Folder("card");
    std::filesystem::create_directories(m_sFolder);
    m_inst = ClInstance{};
    snprintf(m_inst.acFolder, sizeof m_inst.acFolder, "%s", m_sFolder.c_str());
  }
  void TearDown() override {
    ClLakeListFree(&m_inst);
    LakeTest::TearDown();
  }

  void WriteList(const std::string& sText) {
    ASSERT_TRUE(lakecard::bWriteFile(m_sFolder + "lakelist.txt", std::vector<U8>(sText.begin(), sText.end())));
  }

  std::string m_sFolder;
  ClInstance m_inst{};
};

const std::vector<lakecard::LAKE_ENTRY> THREE_LAKES = {
    {"BIG SANDY LAKE", "Aitkin", 46.75, -93.3125, 5200, 4100, 9380, "QM-2"},
    {"LAKE O'NEIL", "Crow Wing", 46.5, -94.25, 1200, 800, 0, "qm"},
    {"2ND LAKE", "ST. LOUIS", -12.5, 170.25, 300, 250, 41, "Q"},
};

TEST_F(LakeListTest, GeneratedListsReadBackWithAndWithoutFinalLineFeed) {
  for (const bool bFinal : {true, false}) {
    SCOPED_TRACE(bFinal);
    WriteList(lakecard::LakeListText(THREE_LAKES, bFinal));
    ASSERT_TRUE(ClLakeListLoad(&m_inst));
    ASSERT_EQ(ClLakeListGetNumberOfRecords(&m_inst), 3);
    const char* apcNames[] = {"Big Sandy Lake", "Lake O'neil", "2Nd Lake"};
    for (S32 n = 0; n < 3; ++n) {
      const lakecard::LAKE_ENTRY& l = THREE_LAKES[static_cast<size_t>(n)];
      EXPECT_TRUE(ClLakeListIsRecordValid(&m_inst, n));
      EXPECT_STREQ(ClLakeListGetLakeName(&m_inst, n), apcNames[n]);
      EXPECT_STREQ(ClLakeListGetCountyName(&m_inst, n), l.sCounty.c_str());
      EXPECT_DOUBLE_EQ(ClLakeListGetLatitude(&m_inst, n), l.dLatitude);
      EXPECT_DOUBLE_EQ(ClLakeListGetLongitude(&m_inst, n), l.dLongitude);
      EXPECT_DOUBLE_EQ(ClLakeListGetWidthInMeters(&m_inst, n), l.s32Width);
      EXPECT_DOUBLE_EQ(ClLakeListGetHeightInMeters(&m_inst, n), l.s32Height);
      EXPECT_DOUBLE_EQ(ClLakeListGetAcres(&m_inst, n), l.s32Acres);
    }
  }
}

TEST_F(LakeListTest, OnlyQmMarksHighDefinitionAndTheTypeTextFollowsTheRecord) {
  WriteList(lakecard::LakeListText(THREE_LAKES));
  ASSERT_TRUE(ClLakeListLoad(&m_inst));
  EXPECT_TRUE(ClLakeListIsHiDef(&m_inst, 0));
  EXPECT_STREQ(ClLakeListGetType(&m_inst, 0), "Hi-Def Calvera");
  // Right after a high-definition record the static text must not linger.
  EXPECT_FALSE(ClLakeListIsHiDef(&m_inst, 1));
  EXPECT_STREQ(ClLakeListGetType(&m_inst, 1), "");
  EXPECT_FALSE(ClLakeListIsHiDef(&m_inst, 2));
  EXPECT_STREQ(ClLakeListGetType(&m_inst, 2), "");
  EXPECT_STREQ(ClLakeListGetHiDefCode(), "HD");
}

TEST_F(LakeListTest, RecordsOutsideTheListGiveNeutralValues) {
  WriteList(lakecard::LakeListText(THREE_LAKES));
  ASSERT_TRUE(ClLakeListLoad(&m_inst));
  for (const S32 n : {-1, 3, 1000, INT_MIN}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(ClLakeListIsRecordValid(&m_inst, n));
    EXPECT_EQ(ClLakeListGetLakeName(&m_inst, n), nullptr);
    EXPECT_EQ(ClLakeListGetCountyName(&m_inst, n), nullptr);
    EXPECT_EQ(ClLakeListGetType(&m_inst, n), nullptr);
    EXPECT_EQ(ClLakeListGetLatitude(&m_inst, n), 0.0);
    EXPECT_EQ(ClLakeListGetLongitude(&m_inst, n), 0.0);
    EXPECT_EQ(ClLakeListGetWidthInMeters(&m_inst, n), 0.0);
    EXPECT_EQ(ClLakeListGetHeightInMeters(&m_inst, n), 0.0);
    EXPECT_EQ(ClLakeListGetAcres(&m_inst, n), 0.0);
    EXPECT_FALSE(ClLakeListIsHiDef(&m_inst, n));
  }
  EXPECT_EQ(ClLakeListGetNumberOfRecords(nullptr), 0);
  EXPECT_EQ(ClLakeListGetLakeName(nullptr, 0), nullptr);
}

TEST_F(LakeListTest, HeaderOnlyEmptyAndMissingFilesGiveNoRecords) {
  struct CASE {
    const char* pcName;
    const char* pcText;  // null: no file
    CL_BOOL bLoaded;
  };
  const CASE cases[] = {
      {"header only", "NAME\tCOUNTY\tLAT\tLON\tW\tH\tACRES\tTYPE\n", TRUE},
      {"header without line feed", "NAME\tCOUNTY", TRUE},
      {"empty", "", TRUE},
      {"missing", nullptr, FALSE},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    std::filesystem::remove(m_sFolder + "lakelist.txt");
    if (c.pcText != nullptr) WriteList(c.pcText);
    EXPECT_EQ(ClLakeListLoad(&m_inst), c.bLoaded);
    EXPECT_EQ(ClLakeListGetNumberOfRecords(&m_inst), 0);
    EXPECT_FALSE(ClLakeListIsRecordValid(&m_inst, 0));
    EXPECT_EQ(ClLakeListGetLakeName(&m_inst, 0), nullptr);
  }
}

// A damaged line between two good ones is left out, and the good line after
// it keeps its own fields.
TEST_F(LakeListTest, DamagedLinesAreSkippedWithoutTakingTheNextLinesFields) {
  const std::string sGood1 = "FIRST LAKE\tCass\t47.1\t-94.2\t100\t200\t30\tQM\n";
  const std::string sGood2 = "LAST LAKE\tHubbard\t47.3\t-95.1\t400\t500\t60\tSTD\r\n";
  const struct {
    const char* pcName;
    std::string sLine;
  } cases[] = {
      {"seven fields", "SHORT\tCass\t47.2\t-94.3\t10\t20\t3\n"},
      {"one field", "ALONE\n"},
      {"empty field", "GAP\t\t47.2\t-94.3\t10\t20\t3\tQM\n"},
      {"leading tab", "\tCass\t47.2\t-94.3\t10\t20\t3\tQM\n"},
      {"trailing empty field", "END\tCass\t47.2\t-94.3\t10\t20\t3\t\n"},
      {"blank", "\n"},
      {"carriage return alone", "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pcName);
    WriteList("HEADER\n" + sGood1 + c.sLine + sGood2);
    ASSERT_TRUE(ClLakeListLoad(&m_inst));
    ASSERT_EQ(ClLakeListGetNumberOfRecords(&m_inst), 2);
    EXPECT_STREQ(ClLakeListGetLakeName(&m_inst, 0), "First Lake");
    const S32 nLast = 1;
    EXPECT_STREQ(ClLakeListGetLakeName(&m_inst, nLast), "Last Lake");
    EXPECT_STREQ(ClLakeListGetCountyName(&m_inst, nLast), "Hubbard");
    EXPECT_DOUBLE_EQ(ClLakeListGetAcres(&m_inst, nLast), 60.0);
    EXPECT_FALSE(ClLakeListIsHiDef(&m_inst, nLast));
  }
}

TEST_F(LakeListTest, FieldsBeyondTheEighthAreIgnoredAndNumbersSaturate) {
  WriteList("HEADER\nWIDE\tCass\t47.5\t-94.5\t99999999999\t-99999999999\tabc\tQM\textra\tmore\n");
  ASSERT_TRUE(ClLakeListLoad(&m_inst));
  ASSERT_EQ(ClLakeListGetNumberOfRecords(&m_inst), 1);
  EXPECT_DOUBLE_EQ(ClLakeListGetWidthInMeters(&m_inst, 0), 2147483647.0);
  EXPECT_DOUBLE_EQ(ClLakeListGetHeightInMeters(&m_inst, 0), -2147483648.0);
  EXPECT_DOUBLE_EQ(ClLakeListGetAcres(&m_inst, 0), 0.0);
  EXPECT_TRUE(ClLakeListIsHiDef(&m_inst, 0));
}

TEST_F(LakeListTest, TitleCase) {
  const struct {
    const char* pcIn;
    const char* pcOut;
  } cases[] = {
      {"BIG SANDY LAKE", "Big Sandy Lake"}, {"LAKE O'NEIL", "Lake O'neil"}, {"2ND LAKE", "2Nd Lake"},
      {"lower case", "Lower Case"},         {"A\tB-C", "A\tB-c"},           {"", ""},
  };
  for (const auto& c : cases) {
    char ac[32];
    snprintf(ac, sizeof ac, "%s", c.pcIn);
    ClLakeListTitleCase(ac);
    EXPECT_STREQ(ac, c.pcOut) << c.pcIn;
  }
}

TEST_F(LakeListTest, ReloadAndFreeGiveTheEngineHeapBack) {
  WriteList(lakecard::LakeListText(THREE_LAKES));
  ASSERT_TRUE(ClLakeListLoad(&m_inst));
  const S32 s32InUse = ClHeapUnitsInUse();
  EXPECT_GT(s32InUse, 0);
  ASSERT_TRUE(ClLakeListLoad(&m_inst));
  EXPECT_EQ(ClHeapUnitsInUse(), s32InUse);
  // A failed reload leaves an empty list, not the old one.
  std::filesystem::remove(m_sFolder + "lakelist.txt");
  EXPECT_FALSE(ClLakeListLoad(&m_inst));
  EXPECT_EQ(ClLakeListGetNumberOfRecords(&m_inst), 0);
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

TEST_F(LakeListTest, TheDemonstrationCardCarriesItsLakes) {
  const lakecard::CARD card = WriteDefaultCard("demo");
  snprintf(m_inst.acFolder, sizeof m_inst.acFolder, "%s", card.sFolder.c_str());
  ASSERT_TRUE(ClLakeListLoad(&m_inst));
  ASSERT_EQ(ClLakeListGetNumberOfRecords(&m_inst), static_cast<S32>(card.lakes.size()));
  EXPECT_STREQ(ClLakeListGetLakeName(&m_inst, 0), "Test Lake");
}

}  // namespace
