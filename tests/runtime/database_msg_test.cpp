// Remote settings messages: the worked fetch body, subscription flags and the
// new-data helpers.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/database_msg.h"
#include "runtime/h_memory.h"

namespace {
std::vector<U8> Encode(void* pv, const G_DATA_TYPE* p) {
  void* pvOut = nullptr;
  int nRemaining = 0, nSize = 0;
  const int n = p->pfSerialize(pv, &pvOut, &nRemaining, &nSize, p);
  if (n < 0) return {};
  std::vector<U8> v(static_cast<U8*>(pvOut), static_cast<U8*>(pvOut) + n);
  H_MEMORY_vFree(pvOut);
  return v;
}
}  // namespace

TEST(DatabaseMsg, FetchBodyAndRegisterFlags) {
  char acId[] = "SFVR";
  GMSG_DATABASE_FETCH fetch{acId};
  EXPECT_EQ(Encode(&fetch, &D_GMSG_DATABASE_FETCH),
            (std::vector<U8>{1, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 0x53, 0x46, 0x56, 0x52, 0}));
  // The flags word follows the name: only "invalid" is 2, all three are 7.
  GMSG_DATABASE_REGISTER reg{acId, DATABASE_NOTIFY_INVALID};
  std::vector<U8> v = Encode(&reg, &D_GMSG_DATABASE_REGISTER);
  ASSERT_EQ(v.size(), 17u);
  EXPECT_EQ(v[13], 2);
  reg.u32ConditionFlags = DATABASE_NOTIFY_CHANGED | DATABASE_NOTIFY_INVALID | DATABASE_NOTIFY_UPDATED;
  EXPECT_EQ(Encode(&reg, &D_GMSG_DATABASE_REGISTER)[13], 7);
}

TEST(DatabaseMsg, NewDataHelpers) {
  GMSG_DATABASE_NEW_DATA empty{nullptr, 1, {0, nullptr}};
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_FALSE(DATABASE_bGetNewData(&empty, &pv, &DT_UNSIGNED32));
  EXPECT_EQ(pv, nullptr);
  EXPECT_FALSE(DATABASE_bFreeNewData(&empty, pv, &DT_UNSIGNED32));

  U8 au8[4] = {0x78, 0x56, 0x34, 0x12};
  GMSG_DATABASE_NEW_DATA nd{nullptr, 1, {4, au8}};
  ASSERT_TRUE(DATABASE_bGetNewData(&nd, &pv, &DT_UNSIGNED32));
  EXPECT_EQ(*static_cast<U32*>(pv), 0x12345678u);
  EXPECT_TRUE(DATABASE_bFreeNewData(&nd, pv, &DT_UNSIGNED32));
  // A buffer too short for its value is refused, not read past.
  GMSG_DATABASE_NEW_DATA shortBuf{nullptr, 1, {3, au8}};
  EXPECT_FALSE(DATABASE_bGetNewData(&shortBuf, &pv, &DT_UNSIGNED32));
  EXPECT_EQ(pv, nullptr);

  // A whole notification decodes back to its parts.
  char acId[] = "SFVR";
  GMSG_DATABASE_NEW_DATA full{acId, 1, {4, au8}};
  const std::vector<U8> enc = Encode(&full, &D_GMSG_DATABASE_NEW_DATA);
  ASSERT_EQ(enc.size(), 4u + 4u + 5u + 4u + 4u + 4u);
  void* pvMsg = nullptr;
  int nRemaining = static_cast<int>(enc.size()), nSize = 0;
  ASSERT_EQ(D_GMSG_DATABASE_NEW_DATA.pfDeserialize(&pvMsg, const_cast<U8*>(enc.data()), &nRemaining, &nSize,
                                                   &D_GMSG_DATABASE_NEW_DATA),
            static_cast<int>(enc.size()));
  const auto* p = static_cast<GMSG_DATABASE_NEW_DATA*>(pvMsg);
  EXPECT_STREQ(p->pDataId, "SFVR");
  EXPECT_EQ(p->bValid, 1u);
  EXPECT_EQ(p->Buffer.nSize, 4);
  (void)D_GMSG_DATABASE_NEW_DATA.pfDeallocate(pvMsg, TRUE, &D_GMSG_DATABASE_NEW_DATA);
}
