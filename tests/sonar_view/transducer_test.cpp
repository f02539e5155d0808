// Transducer table queries: beams per source, the model's beams, frequency
// texts, capabilities, source bits, the selected transducer's class and the
// digital depth source selector.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "sonar_view/s_transducer.h"
#include "ui/u_menu.h"

namespace {

constexpr U16 TEMP_SOURCE = 4;

class Transducer : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
  void TearDown() override { H_DATABASE_vInit(); }
};

TEST_F(Transducer, BeamsForTransducerAndSource) {
  struct CASE {
    U8 u8Transducer;
    U16 u16Source;
    U32 u32Want;
  };
  const CASE cases[] = {
      {2, SONAR_SOURCE_PK, 0x100},       {2, SONAR_SOURCE_FK, 0x100},     {15, SONAR_SOURCE_PK, 0x300000},
      {10, SONAR_SOURCE_FK, 0xC00},      {16, SONAR_SOURCE_ORB, 0x1000000}, {1, TEMP_SOURCE, 0x3},
      {15, SONAR_SOURCE_2D, 0x9},        {5, SONAR_SOURCE_FK, 0x1400},    {5, SONAR_SOURCE_2D, 0x5},
      {15, SONAR_SOURCE_FK, 0x0},        {2, SONAR_SOURCE_2D, 0x3},       {6, SONAR_SOURCE_2D, 0x2},
      {0, SONAR_SOURCE_2D, 0x0},         {19, TEMP_SOURCE, 0x0},          {255, SONAR_SOURCE_2D, 0x0},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(c.u8Transducer, c.u16Source), c.u32Want)
        << int(c.u8Transducer) << " source " << c.u16Source;
  }
}

// Rows as a table: beams, sources, beams shown on this model, support.
TEST_F(Transducer, RowsOfTheTable) {
  struct ROW {
    U32 u32Beams;
    U32 u32Sources;
    bool bSupported;
  };
  const ROW rows[NUMBER_OF_TRANSDUCERS] = {
      {0x0, 0x0, true},       {0x3, 0x1, true},       {0x103, 0x7, true},  {0x203, 0x5, false},
      {0x5, 0x1, true},       {0x1405, 0x5, false},   {0x10002, 0x0, false}, {0x1, 0x1, false},
      {0x5, 0x1, false},      {0x403, 0x5, false},    {0xC03, 0x5, false}, {0x3, 0x1, false},
      {0x3, 0x1, false},      {0x3, 0x1, false},      {0x5, 0x1, false},   {0x300009, 0x3, true},
      {0x1000400, 0xC, false}, {0x300003, 0x3, true}, {0x300005, 0x3, true},
  };
  U32 u32Model = 0;
  for (U8 id = 0; id < NUMBER_OF_TRANSDUCERS; ++id) {
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducer(id), rows[id].u32Beams) << int(id);
    EXPECT_EQ(S_TRANSDUCER_u32GetSonarSources(id), rows[id].u32Sources) << int(id);
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(id), rows[id].u32Beams & 0x30010F) << int(id);
    EXPECT_EQ(S_TRANSDUCER_bIsSupportedTransducer(id), rows[id].bSupported ? TRUE : FALSE) << int(id);
    if (rows[id].bSupported) u32Model |= rows[id].u32Beams;
  }
  EXPECT_EQ(S_TRANSDUCER_u32GetBeamsSupportedByModel(), u32Model);
  EXPECT_EQ(u32Model, 0x30010Fu);
  EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(10), 0x3u) << "no side-scan beam on this model";
  for (U8 id : {19, 100, 255}) {
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(id), 0u);
    EXPECT_EQ(S_TRANSDUCER_u32GetSonarSources(id), 0u);
    EXPECT_EQ(S_TRANSDUCER_pasGetTransducerName(id), &PHRASE_TRANSDUCER_UNKNOWN);
    EXPECT_FALSE(S_TRANSDUCER_bIsSupportedTransducer(id));
  }
}

// Every class question over every transducer, as the views, the pinging and
// the processing ask it: D down-looking imaging, S side-looking imaging, R the
// rotating unit, 4 the four-beam transducer; imaging is D or S.
TEST_F(Transducer, ClassesOfEveryTransducer) {
  const char* const apcClasses[NUMBER_OF_TRANSDUCERS] = {
      "",  "",   "4", "", "", "S", "", "", "", "S",
      "S", "",   "",  "", "", "D", "SR", "D", "D",
  };
  for (U32 id = 0; id < NUMBER_OF_TRANSDUCERS + 2; ++id) {
    const std::string sWant = id < NUMBER_OF_TRANSDUCERS ? apcClasses[id] : "";
    const auto bHas = [&](char c) { return sWant.find(c) != std::string::npos ? TRUE : FALSE; };
    EXPECT_EQ(S_TRANSDUCER_bIsDownLooking(id), bHas('D')) << id;
    EXPECT_EQ(S_TRANSDUCER_bIsSideLooking(id), bHas('S')) << id;
    EXPECT_EQ(S_TRANSDUCER_bIsImaging(id), bHas('D') || bHas('S') ? TRUE : FALSE) << id;
    EXPECT_EQ(S_TRANSDUCER_bIsRotating(id), bHas('R')) << id;
    EXPECT_EQ(S_TRANSDUCER_bIsFourBeam(id), bHas('4')) << id;
    // The selected transducer's class is the same question about SSTS.
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SSTS, id, P_NORMAL));
    EXPECT_EQ(S_TRANSDUCER_bIsPlumbscope(), bHas('D')) << id;
    EXPECT_EQ(S_TRANSDUCER_bIsFlankscope(), bHas('S')) << id;
  }
  EXPECT_FALSE(S_TRANSDUCER_bIsImaging(0xFFFFFFFFu));
}

TEST_F(Transducer, NamesAreUnknownOnlyForTheUnnamedRows) {
  for (U8 id = 0; id < NUMBER_OF_TRANSDUCERS; ++id) {
    const PHRASE* p = S_TRANSDUCER_pasGetTransducerName(id);
    ASSERT_NE(p, nullptr);
    const bool bUnknown = id == 0 || id == 12 || id == 13 || id == 14;
    EXPECT_EQ(p == &PHRASE_TRANSDUCER_UNKNOWN, bUnknown) << int(id);
    EXPECT_GT(strlen((*p)[LANGUAGE_ENGLISH]), 0u);
    EXPECT_STREQ((*p)[LANGUAGE_TURKISH], (*p)[LANGUAGE_ENGLISH]) << "every language slot holds a text";
  }
  EXPECT_STREQ(PHRASE_TRANSDUCER_UNKNOWN[0], "Unknown");
}

TEST_F(Transducer, FrequencyTexts) {
  struct CASE {
    U8 u8Transducer;
    U8 u8Source;
    const char* pcWant;
  };
  const CASE cases[] = {
      {1, SONAR_SOURCE_2D, "200/83"}, {7, SONAR_SOURCE_2D, "200"},      {15, SONAR_SOURCE_2D, "200/455"},
      {15, SONAR_SOURCE_PK, "455/800"}, {2, SONAR_SOURCE_PK, "455"},    {10, SONAR_SOURCE_FK, "/"},
      {16, SONAR_SOURCE_ORB, "455"},  {3, 4, "NONE"},                   {0, 9, "NONE"},
      {4, SONAR_SOURCE_2D, "200/50"}, {6, SONAR_SOURCE_2D, "/83"},      {0, SONAR_SOURCE_2D, "/"},
      {17, SONAR_SOURCE_2D, "200/83"}, {18, SONAR_SOURCE_2D, "200/50"}, {2, SONAR_SOURCE_FK, "455"},
      {1, SONAR_SOURCE_PK, "/"},      {200, SONAR_SOURCE_2D, "/"},
  };
  for (const CASE& c : cases) {
    const char* pc = S_TRANSDUCER_pbyteGetFrequencyString(c.u8Transducer, c.u8Source);
    ASSERT_NE(pc, nullptr);
    EXPECT_STREQ(pc, c.pcWant) << int(c.u8Transducer) << " source " << int(c.u8Source);
    EXPECT_LE(strlen(pc), 7u);
  }
  // The text outlives the call and later calls.
  const char* pcFirst = S_TRANSDUCER_pbyteGetFrequencyString(1, SONAR_SOURCE_2D);
  (void)S_TRANSDUCER_pbyteGetFrequencyString(15, SONAR_SOURCE_PK);
  EXPECT_STREQ(pcFirst, "200/83");
}

TEST_F(Transducer, TransducerByCapability) {
  struct CASE {
    U32 u32Capability;
    U8 u8Want;
  };
  for (const CASE c : {CASE{0x3, 1}, CASE{0x5, 4}, CASE{0x300009, 15}, CASE{0, 0}, CASE{0x30010F, 0},
                       CASE{0x1000400, 16}, CASE{0x1, 7}}) {
    EXPECT_EQ(S_TRANSDUCER_u8GetTransducerByCapability(c.u32Capability), c.u8Want) << std::hex << c.u32Capability;
  }
}

TEST_F(Transducer, SourceBits) {
  EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(0xF, static_cast<NET_SOURCE_TYPE>(4)), 0xFu);
  EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(0xF, SONAR_SOURCE_FK), 0x4u);
  EXPECT_EQ(S_TRANSDUCER_u32GetElementBit(0xB, SONAR_SOURCE_FK), 0x0u);
  U32 u32Mask = 0x1;
  S_TRANSDUCER_vSetElementBit(&u32Mask, static_cast<NET_SOURCE_TYPE>(8));
  EXPECT_EQ(u32Mask, 0x1u);
  S_TRANSDUCER_vSetElementBit(&u32Mask, SONAR_SOURCE_ORB);
  EXPECT_EQ(u32Mask, 0x9u);
  S_TRANSDUCER_vUnsetElementBit(&u32Mask, SONAR_SOURCE_2D);
  EXPECT_EQ(u32Mask, 0x8u);
  S_TRANSDUCER_vUnsetElementBit(&u32Mask, static_cast<NET_SOURCE_TYPE>(35));
  EXPECT_EQ(u32Mask, 0x8u);
}

// The selected transducer's class and the default-transducer test, by the
// state of SSTS and SSTD.
TEST_F(Transducer, SelectedTransducer) {
  struct CASE {
    S32 s32Ssts;  // -1: unset
    S32 s32Sstd;  // -1: unset
    BOOLEAN bDefault, bPlumbscope, bFlankscope;
  };
  const CASE cases[] = {
      {-1, -1, TRUE, FALSE, FALSE},  {15, -1, TRUE, TRUE, FALSE},  {17, -1, FALSE, TRUE, FALSE},
      {18, 18, TRUE, TRUE, FALSE},   {2, 15, FALSE, FALSE, FALSE}, {-1, 2, TRUE, FALSE, FALSE},
      {10, -1, FALSE, FALSE, TRUE},  {5, 5, TRUE, FALSE, TRUE},    {9, -1, FALSE, FALSE, TRUE},
      {16, -1, FALSE, FALSE, TRUE},  {0, 0, TRUE, FALSE, FALSE},
  };
  for (const CASE& c : cases) {
    H_DATABASE_vInit();
    if (c.s32Ssts >= 0) {
      ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SSTS, static_cast<U32>(c.s32Ssts), P_NORMAL));
    }
    if (c.s32Sstd >= 0) {
      ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SSTD, static_cast<U32>(c.s32Sstd), P_NORMAL));
    }
    EXPECT_EQ(S_TRANSDUCER_bIsDefaultTransducer(), c.bDefault) << c.s32Ssts << "/" << c.s32Sstd;
    EXPECT_EQ(S_TRANSDUCER_bIsPlumbscope(), c.bPlumbscope) << c.s32Ssts;
    EXPECT_EQ(S_TRANSDUCER_bIsFlankscope(), c.bFlankscope) << c.s32Ssts;
  }
}

TEST_F(Transducer, LowFrequencyAndModuleValues) {
  EXPECT_EQ(S_TRANSDUCER_u32LFBeamFrequencyHertz(), 83000u) << "before CSFL is written";
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CSFL, 50, P_NORMAL));
  EXPECT_EQ(S_TRANSDUCER_u32LFBeamFrequencyHertz(), 50000u);
  EXPECT_FLOAT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 200.0f);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(0), 0);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(1), 0);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(7), 0) << "an index other than 0 or 1";
}

TEST_F(Transducer, DigitalDepthSourceSelector) {
  constexpr MBOX MENU_MBOX = M_VIEW;
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_TMNU, MENU_MBOX, P_NORMAL));
  S_TRANSDUCER_vCrossCheckDigitalDepthSource(1);
  EXPECT_EQ(L_MBOX_Receive(MENU_MBOX), nullptr) << "only with no down-looking pings";

  S_TRANSDUCER_vCrossCheckDigitalDepthSource(0);
  auto* pMsg = static_cast<MSG_ADD_MENU_ITEM*>(L_MBOX_Receive(MENU_MBOX));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->header.Cmd, CMD_ID_REGISTER_MENU_ITEM);
  EXPECT_EQ(pMsg->pTabName, &PHRASE_SONAR_TAB);
  const MENU_DESCRIPTOR& d = pMsg->descriptor;
  EXPECT_STREQ((*d.pMenuName)[0], "Digital Depth Source");
  EXPECT_EQ(d.menuPriority, MENU_DIGITAL_DEPTH_SOURCE);
  EXPECT_EQ(d.menuUserLevel, M_ADVANCED);
  EXPECT_EQ(d.control, M_SELECTION_BOX);
  EXPECT_EQ(d.parameters.selectionBox.FourCharId, KEY_SDDS);
  ASSERT_EQ(d.parameters.selectionBox.numberSelections, 2u);
  EXPECT_STREQ((*d.parameters.selectionBox.pSelectionList[0])[0], "Auto");
  EXPECT_STREQ((*d.parameters.selectionBox.pSelectionList[1])[0], "2D Element");
  EXPECT_EQ(d.parameters.selectionBox.pSelectionValueArray[0], 0u);
  EXPECT_EQ(d.parameters.selectionBox.pSelectionValueArray[1], 1u);
  H_MEMORY_vDumpMail(&pMsg->header.msghdr);
}

}  // namespace
