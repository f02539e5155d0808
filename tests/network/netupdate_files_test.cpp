// Accessory update files and records: a script of its own (with Python's
// CRC-CCITT as the independent checksum) writes a card per case, good and
// bad, and the unit must find each good one for its accessory only, with
// its size, version and CRC, open at its start; the records' encoders and
// parsers as tables, the question's version slots and its 300 characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "network/t_netupdate.h"
#include "network/u_netupdate_msg.h"
#include "runtime/l_fs.h"
#include "test_support.h"

namespace {

std::string sScript() { return std::string(TOLVEX_SOURCE_DIR) + "/tests/network/netupdate_files.py"; }

struct MANIFEST_LINE {
  std::string sCase;
  U32 u32Type, u32Size, u32Version, u32Crc;
};

}  // namespace

TEST(NetUpdateFiles, ScriptCardsFoundForTheirAccessoryOnly) {
  const std::string sOut = TEST_sTempDir();
  ASSERT_EQ(std::system(("python3 " + sScript() + " cases " + sOut).c_str()), 0);
  std::ifstream manifest(sOut + "/manifest.txt");
  std::vector<MANIFEST_LINE> lines;
  for (MANIFEST_LINE m; manifest >> m.sCase >> m.u32Type >> m.u32Size >> m.u32Version >> m.u32Crc;) lines.push_back(m);
  ASSERT_GE(lines.size(), 10u);
  for (const MANIFEST_LINE& m : lines) {
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", (sOut + "/" + m.sCase).c_str(), 1), 0);
    for (U32 t = NMEA2K; t < END_UPDATES; ++t) {
      U32 u32Size = 0, u32Version = 0;
      U16 u16Crc = 0;
      FS_FILE* pf = T_ETH_UPDATER_pfFindUpdateFile(static_cast<ETH_UPDATE_TYPE>(t), 0, &u32Size, &u32Version, &u16Crc);
      if (t != m.u32Type) {
        EXPECT_EQ(pf, nullptr) << m.sCase << " type " << t;
        if (pf != nullptr) (void)LS_fclose(pf);
        continue;
      }
      ASSERT_NE(pf, nullptr) << m.sCase;
      EXPECT_EQ(u32Size, m.u32Size) << m.sCase;
      EXPECT_EQ(u32Version, m.u32Version) << m.sCase;
      EXPECT_EQ(u16Crc, m.u32Crc) << m.sCase;
      EXPECT_EQ(ftell(pf), 0) << m.sCase << ": handed over at its start";
      (void)LS_fclose(pf);
    }
  }
  // No card at all, and a slot outside the unit's.
  U32 u32Size = 0, u32Version = 0;
  U16 u16Crc = 0;
  EXPECT_EQ(T_ETH_UPDATER_pfFindUpdateFile(NMEA2K, 1, &u32Size, &u32Version, &u16Crc), nullptr);
  EXPECT_EQ(T_ETH_UPDATER_pfFindUpdateFile(NMEA2K, 12, &u32Size, &u32Version, &u16Crc), nullptr);
}

TEST(NetUpdateRecords, MarkerAndVersionOnlyWithinTheBytesRead) {
  U8 au8[32] = {};
  memcpy(au8 + 3, "XYZZY\x6e\x00\x00\x00", 9);
  memcpy(au8 + 14, "@V@e@r@\0\xda\x07\x00\x00", 12);
  struct CASE {
    U32 u32Read, u32FileSize;
    BOOLEAN bMarker;
    U32 u32Version;
  };
  const CASE aCases[] = {
      {32, 32, TRUE, 2010},  // both whole
      {26, 26, TRUE, 2010},  // the version's last byte is the last read
      {25, 1000, TRUE, 9999},  // the version's last byte lies past the bytes read
      {11, 1000, FALSE, 9999},  // the marker's code is cut
      {32, 12, TRUE, 9999},     // a file under 13 bytes states no version
  };
  for (const CASE& c : aCases) {
    EXPECT_EQ(U_NETUPDATE_bHasMarker(au8, c.u32Read, NETUPDATE_MAGIC_NMEA2K), c.bMarker) << c.u32Read;
    EXPECT_EQ(U_NETUPDATE_u32Version(au8, c.u32Read, c.u32FileSize), c.u32Version) << c.u32Read;
  }
  EXPECT_FALSE(U_NETUPDATE_bHasMarker(au8, 32, NETUPDATE_MAGIC_KV2C));
}

TEST(NetUpdateRecords, CrcOfKnownText) {
  // The shift-in CRC equals CRC-16/XMODEM of the text and two zero bytes.
  const U8 au8[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0};
  EXPECT_EQ(U_NETUPDATE_u16Crc(au8, sizeof au8, 0), 0x31C3);
  // In pieces as in one go.
  EXPECT_EQ(U_NETUPDATE_u16Crc(au8 + 4, 7, U_NETUPDATE_u16Crc(au8, 4, 0)), 0x31C3);
}

TEST(NetUpdateRecords, GatewayCommandsAndReplies) {
  U8 au8[8];
  U_NETUPDATE_vGatewayVersionCommand(au8, 2010);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(au8), 8), "WSWU2010");
  U_NETUPDATE_vGatewayVersionCommand(au8, 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(au8), 8), "WSWU0007");
  U_NETUPDATE_vGatewayCommand(au8, "WTIM", NETUPDATE_WTIM_VALUE);
  const U8 au8Wtim[8] = {'W', 'T', 'I', 'M', 0x80, 0x3F, 0x11, 0x4D};
  EXPECT_EQ(memcmp(au8, au8Wtim, 8), 0);
  struct SIZE_CASE {
    U8 au8[4];
    BOOLEAN bOk;
    U32 u32;
  };
  const SIZE_CASE aSizes[] = {
      {{0x00, 0x08, 0, 0}, TRUE, 2048},      {{0x00, 0x04, 0, 0}, TRUE, 1024},
      {{0xFF, 0xFF, 0x0F, 0}, TRUE, 1048575}, {{0x00, 0x02, 0, 0}, FALSE, 0},
      {{0x00, 0x00, 0x10, 0}, FALSE, 0},     {{'A', 'C', 'K', ' '}, FALSE, 0},
  };
  for (const SIZE_CASE& c : aSizes) {
    U32 u32 = 0;
    EXPECT_EQ(U_NETUPDATE_bPacketSize(c.au8, &u32), c.bOk) << c.u32;
    if (c.bOk) {
      EXPECT_EQ(u32, c.u32);
    }
  }
  EXPECT_TRUE(U_NETUPDATE_bReplyIs(reinterpret_cast<const U8*>("ACK "), "ACK "));
  EXPECT_FALSE(U_NETUPDATE_bReplyIs(reinterpret_cast<const U8*>("ACK\0"), "ACK "));
}

TEST(NetUpdateRecords, AutopilotMessages) {
  const PIVORA_UPDMSG s = U_NETUPDATE_sUpdMsg(UPDMSG_SEND_SW, PIVORA_FILE_CONTROLLER, 1500);
  U8 au8[PIVORA_UPDMSG_BYTES];
  U_NETUPDATE_vEncodeUpdMsg(s, au8);
  EXPECT_EQ(memcmp(au8, "KVsw", 4), 0);
  EXPECT_EQ(au8[4], 74);
  EXPECT_EQ(au8[5], 'C');
  PIVORA_UPDMSG r{};
  EXPECT_EQ(U_NETUPDATE_eDecodeUpdMsg(au8, &r), UPDMSG_SEND_SW);
  EXPECT_EQ(r.u32Length, 1500u);
  au8[0] = 'k';
  EXPECT_EQ(U_NETUPDATE_eDecodeUpdMsg(au8, &r), UPDMSG_INVALID);
}

TEST(NetUpdateRecords, UrlsAndClientVersions) {
  char ac[NETUPDATE_URL_SIZE];
  ASSERT_TRUE(U_NETUPDATE_bGatewayUrl(ac, sizeof ac, "ethhost", 2010, 1500, 0xBEEF, "10.0.0.5", 50001));
  EXPECT_STREQ(ac, "service:ethhost.varnel:2010:00001500:0000beef:4d425ce7://10.0.0.5,50001");
  EXPECT_FALSE(U_NETUPDATE_bGatewayUrl(ac, 40, "ethhost", 2010, 1500, 0xBEEF, "10.0.0.5", 50001));
  ASSERT_TRUE(U_NETUPDATE_bAutopilotUrl(ac, sizeof ac, "10.0.0.5", 50945));
  EXPECT_STREQ(ac, "service:PivoraUpdate.varnel://10.0.0.5:50945");
  struct CASE {
    const char* pcUrl;
    BOOLEAN bOk;
    U32 u32Version;
  };
  const CASE aCases[] = {
      {"service:ethacc.varnel:2005:x://10.0.0.9", TRUE, 2005},
      {"service:ethacc.varnel:0042:", TRUE, 42},
      {"service:ethacc.varnel:2005", FALSE, 0},    // no ":" after the digits
      {"service:ethacc.varnel:20a5:", FALSE, 0},
      {"service:ethacc.varnel", FALSE, 0},
      {"service:ethacc.varnelx:2005:", FALSE, 0},
      {"service:ethhost.varnel:2005:", FALSE, 0},
  };
  for (const CASE& c : aCases) {
    U32 u32 = 0;
    EXPECT_EQ(U_NETUPDATE_bClientVersion(c.pcUrl, "service:ethacc.varnel", &u32), c.bOk) << c.pcUrl;
    if (c.bOk) {
      EXPECT_EQ(u32, c.u32Version) << c.pcUrl;
    }
  }
}

TEST(NetUpdateRecords, QuestionSlotsAndLength) {
  char ac[NETUPDATE_MESSAGE_SIZE];
  const char* pcQuery = "Replace {X} software #.### with #.###?";
  struct CASE {
    U32 u32Accessory, u32File;
    const char* pcText;
  };
  const CASE aCases[] = {
      {2010, 2005, "Replace NMEA2K Gateway software 2.010 with 2.005?"},
      {9999, 0, "Replace NMEA2K Gateway software 9.999 with 0.000?"},
      // A version too large for its slot never widens the text.
      {65535, 10000, "Replace NMEA2K Gateway software -.--- with -.---?"},
  };
  for (const CASE& c : aCases) {
    U_NETUPDATE_vFillPhrase(ac, pcQuery, "NMEA2K Gateway", TRUE, c.u32Accessory, c.u32File);
    EXPECT_STREQ(ac, c.pcText);
  }
  // A name holding the slot's pattern keeps it; the slots after it are filled.
  U_NETUPDATE_vFillPhrase(ac, pcQuery, "#.###", TRUE, 1000, 2000);
  EXPECT_STREQ(ac, "Replace #.### software 1.000 with 2.000?");
  // A name that would overflow the 300 characters is cut; the text ends in range.
  const std::string sLong(400, 'n');
  U_NETUPDATE_vFillPhrase(ac, pcQuery, sLong.c_str(), TRUE, 1, 2);
  EXPECT_EQ(strlen(ac), NETUPDATE_MESSAGE_SIZE - 1);
  U_NETUPDATE_vFillPhrase(ac, "Updating Accessory:  {XXXXXX}", "Pivora Remote", FALSE, 0, 0);
  EXPECT_STREQ(ac, "Updating Accessory:  Pivora Remote");
}
