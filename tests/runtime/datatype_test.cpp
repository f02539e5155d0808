// Serialiser: worked encodings, the format table's edge cases, version
// conversion, unit conversion and a table of malformed received bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/datatype.h"
#include "runtime/h_memory.h"

namespace {

struct STATUS {
  U32 a;
  U32 b;
  U64 c;
};
const G_DATA_TYPE* const STATUS_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED64, nullptr};
const G_DATA_TYPE D_STATUS = DATATYPE_Struct("D_STATUS", sizeof(STATUS), STATUS_MEMBER_LIST);

struct HOLDS_TEXT {
  char* pc;
};
const G_DATA_TYPE* const HOLDS_TEXT_MEMBER_LIST[] = {&DT_PTR_TO_STRING, nullptr};
const G_DATA_TYPE D_HOLDS_TEXT = DATATYPE_Struct("D_HOLDS_TEXT", sizeof(HOLDS_TEXT), HOLDS_TEXT_MEMBER_LIST);

const G_DATA_TYPE* const U32_LIST[] = {&DT_UNSIGNED32, nullptr};
const G_DATA_TYPE D_U32_ARRAY = DATATYPE_Descriptor("D_U32_ARRAY", G_DF_DYNAMIC_ARRAY, sizeof(DYNAMIC_ARRAY), U32_LIST);

// A structure with an excluded word, a buffer, an array and a pointer.
struct MIXED {
  U8 u8;
  U32 u32Skip;
  C_BUFFER buf;
  DYNAMIC_ARRAY arr;
  U16* pu16;
};
const G_DATA_TYPE D_SKIP = DATATYPE_Excluded("D_SKIP", 4);
const G_DATA_TYPE* const MIXED_MEMBER_LIST[] = {&DT_UNSIGNED8, &D_SKIP, &DT_BUFFER, &D_U32_ARRAY, &DT_PTR_TO_UNSIGNED16,
                                                nullptr};
const G_DATA_TYPE D_MIXED = DATATYPE_Struct("D_MIXED", sizeof(MIXED), MIXED_MEMBER_LIST);

// Trailing in-place text behind a fixed part.
struct NAMED {
  U32 u32Id;
  char ac[4];
};
const G_DATA_TYPE* const NAMED_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_STRING, nullptr};
const G_DATA_TYPE D_NAMED = DATATYPE_Struct("D_NAMED", sizeof(NAMED), NAMED_MEMBER_LIST);

const G_DATA_TYPE* const PTR_U32_LIST[] = {&DT_PTR_TO_UNSIGNED32, nullptr};
const G_DATA_TYPE D_PTR_LIST = DATATYPE_Descriptor("D_PTR_LIST", G_DF_NULL_TERM_PTR_ARRAY, sizeof(void*), PTR_U32_LIST);

std::vector<U8> Encode(void* pv, const G_DATA_TYPE* p) {
  void* pvOut = nullptr;
  int nRemaining = 0, nSize = 0;
  const int n = p->pfSerialize(pv, &pvOut, &nRemaining, &nSize, p);
  EXPECT_GE(n, 0);
  if (n < 0) return {};
  std::vector<U8> v(static_cast<U8*>(pvOut), static_cast<U8*>(pvOut) + n);
  H_MEMORY_vFree(pvOut);
  return v;
}

int Decode(const std::vector<U8>& v, void** ppv, const G_DATA_TYPE* p) {
  int nRemaining = static_cast<int>(v.size()), nSize = 0;
  *ppv = nullptr;
  return p->pfDeserialize(ppv, const_cast<U8*>(v.data()), &nRemaining, &nSize, p);
}

}  // namespace

TEST(Datatype, WorkedExamples) {
  STATUS s{3, 0x1A0001, 7};
  EXPECT_EQ(Encode(&s, &D_STATUS), (std::vector<U8>{1, 0, 0, 0, 3, 0, 0, 0, 0x01, 0x00, 0x1A, 0x00, 7, 0, 0, 0, 0, 0, 0, 0}));
  char ac[] = "ABC";
  HOLDS_TEXT h{ac};
  EXPECT_EQ(Encode(&h, &D_HOLDS_TEXT), (std::vector<U8>{1, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 0x41, 0x42, 0x43, 0}));

  void* pv = nullptr;
  ASSERT_EQ(Decode(Encode(&s, &D_STATUS), &pv, &D_STATUS), 20);
  const STATUS* ps = static_cast<STATUS*>(pv);
  EXPECT_EQ(ps->a, 3u);
  EXPECT_EQ(ps->b, 0x1A0001u);
  EXPECT_EQ(ps->c, 7u);
  EXPECT_EQ(D_STATUS.pfDeallocate(pv, TRUE, &D_STATUS), 0);
}

TEST(Datatype, EdgeCasesOfTheFormats) {
  // Empty dynamic array: four zero bytes, back to 0 members and null data.
  DYNAMIC_ARRAY empty{0, nullptr};
  EXPECT_EQ(Encode(&empty, &D_U32_ARRAY), (std::vector<U8>{0, 0, 0, 0}));
  void* pv = nullptr;
  ASSERT_EQ(Decode({0, 0, 0, 0}, &pv, &D_U32_ARRAY), 4);
  EXPECT_EQ(static_cast<DYNAMIC_ARRAY*>(pv)->nMembers, 0);
  EXPECT_EQ(static_cast<DYNAMIC_ARRAY*>(pv)->pData, nullptr);
  (void)D_U32_ARRAY.pfDeallocate(pv, TRUE, &D_U32_ARRAY);

  // Null pointer member: four zero bytes; decodes to null.
  HOLDS_TEXT hNull{nullptr};
  EXPECT_EQ(Encode(&hNull, &D_HOLDS_TEXT), (std::vector<U8>{1, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(Decode({1, 0, 0, 0, 0, 0, 0, 0}, &pv, &D_HOLDS_TEXT), 8);
  EXPECT_EQ(static_cast<HOLDS_TEXT*>(pv)->pc, nullptr);
  (void)D_HOLDS_TEXT.pfDeallocate(pv, TRUE, &D_HOLDS_TEXT);

  // Empty string: one zero byte. Wide string of two characters: 12 bytes.
  char acEmpty[1] = {0};
  EXPECT_EQ(Encode(acEmpty, &DT_STRING), (std::vector<U8>{0}));
  U32 aw[3] = {0x41, 0x263A, 0};
  EXPECT_EQ(Encode(aw, &DT_WSTRING), (std::vector<U8>{0x41, 0, 0, 0, 0x3A, 0x26, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(Decode(Encode(aw, &DT_WSTRING), &pv, &DT_WSTRING), 12);
  EXPECT_EQ(static_cast<U32*>(pv)[1], 0x263Au);
  (void)DT_WSTRING.pfDeallocate(pv, TRUE, &DT_WSTRING);

  // A structure without members is its version alone.
  const G_DATA_TYPE* const none[] = {nullptr};
  const G_DATA_TYPE dEmpty = DATATYPE_Struct("D_EMPTY", 1, none);
  U8 u8Dummy = 0;
  EXPECT_EQ(Encode(&u8Dummy, &dEmpty), (std::vector<U8>{1, 0, 0, 0}));

  // Mixed: excluded member takes no bytes and is zero after decoding; the
  // U16 target follows the marker.
  U8 au8[3] = {9, 8, 7};
  U32 au32[2] = {0x11223344, 5};
  U16 u16 = 0xBEEF;
  MIXED m{0xAA, 0xDEADDEAD, {3, au8}, {2, au32}, &u16};
  const std::vector<U8> enc = Encode(&m, &D_MIXED);
  EXPECT_EQ(enc, (std::vector<U8>{1, 0, 0, 0, 0xAA, 3, 0, 0, 0, 9, 8, 7, 2, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 5, 0, 0,
                                  0, 0x21, 0x43, 0x65, 0x87, 0xEF, 0xBE}));
  ASSERT_EQ(Decode(enc, &pv, &D_MIXED), static_cast<int>(enc.size()));
  const MIXED* pm = static_cast<MIXED*>(pv);
  EXPECT_EQ(pm->u8, 0xAA);
  EXPECT_EQ(pm->u32Skip, 0u);
  ASSERT_EQ(pm->buf.nSize, 3);
  EXPECT_EQ(static_cast<U8*>(pm->buf.pData)[2], 7);
  ASSERT_EQ(pm->arr.nMembers, 2);
  EXPECT_EQ(static_cast<U32*>(pm->arr.pData)[0], 0x11223344u);
  ASSERT_NE(pm->pu16, nullptr);
  EXPECT_EQ(*pm->pu16, 0xBEEF);
  EXPECT_EQ(D_MIXED.pfDeallocate(pv, TRUE, &D_MIXED), 0);

  // A U64 after a U32 lies at offset 8 in memory, directly behind it on the wire.
  static_assert(offsetof(STATUS, c) == 8);

  // One byte short of room: -10, nothing written.
  STATUS s{1, 2, 3};
  std::vector<U8> small(19, 0xCC);
  void* pvOut = small.data();
  int nRemaining = 19, nSize = 0;
  EXPECT_EQ(D_STATUS.pfSerialize(&s, &pvOut, &nRemaining, &nSize, &D_STATUS), DATATYPE_ERR_NO_ROOM);
  EXPECT_EQ(small, std::vector<U8>(19, 0xCC));

  // Version 2 against a descriptor of version 1 without previous versions.
  EXPECT_EQ(Decode({2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}, &pv, &D_STATUS), DATATYPE_ERR_VERSION);
  EXPECT_EQ(pv, nullptr);
}

TEST(Datatype, TrailingTextAndPointerArray) {
  // The structure grows to hold a text longer than its fixed part.
  const std::vector<U8> enc = {1, 0, 0, 0, 7, 0, 0, 0, 'l', 'o', 'n', 'g', 'e', 'r', 0};
  void* pv = nullptr;
  ASSERT_EQ(Decode(enc, &pv, &D_NAMED), static_cast<int>(enc.size()));
  EXPECT_EQ(static_cast<NAMED*>(pv)->u32Id, 7u);
  EXPECT_STREQ(static_cast<NAMED*>(pv)->ac, "longer");
  EXPECT_EQ(Encode(pv, &D_NAMED), enc);
  (void)D_NAMED.pfDeallocate(pv, TRUE, &D_NAMED);

  U32 a = 1, b = 2;
  U32* apu32[3] = {&a, &b, nullptr};
  U32** ppArr = apu32;
  const std::vector<U8> encList = Encode(&ppArr, &D_PTR_LIST);
  EXPECT_EQ(encList, (std::vector<U8>{2, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 1, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 2, 0, 0, 0}));
  ASSERT_EQ(Decode(encList, &pv, &D_PTR_LIST), 20);
  U32** ppDecoded = *static_cast<U32***>(pv);
  ASSERT_NE(ppDecoded, nullptr);
  EXPECT_EQ(*ppDecoded[0], 1u);
  EXPECT_EQ(*ppDecoded[1], 2u);
  EXPECT_EQ(ppDecoded[2], nullptr);
  (void)D_PTR_LIST.pfDeallocate(pv, TRUE, &D_PTR_LIST);
}

namespace {
struct OLD_POINT {
  S32 x;
};
const G_DATA_TYPE* const OLD_POINT_MEMBER_LIST[] = {&DT_SIGNED32, nullptr};
int ConvertPoint(void* pvNew, void* pvOld, const G_DATA_TYPE*, const G_DATA_TYPE*) {
  STATUS* p = static_cast<STATUS*>(pvNew);
  p->a = static_cast<U32>(static_cast<OLD_POINT*>(pvOld)->x);
  p->b = 99;
  return 0;
}
constexpr G_DATA_TYPE MakeOld() {
  G_DATA_TYPE d = DATATYPE_Descriptor("D_OLD", G_DF_STRUCT, sizeof(OLD_POINT), OLD_POINT_MEMBER_LIST, 0);
  d.pfVersionConvert = ConvertPoint;
  return d;
}
const G_DATA_TYPE D_OLD = MakeOld();
constexpr G_DATA_TYPE MakeNew() {
  G_DATA_TYPE d = DATATYPE_Struct("D_NEW", sizeof(STATUS), STATUS_MEMBER_LIST);
  d.pPreviousVersionType = &D_OLD;
  return d;
}
const G_DATA_TYPE D_NEW = MakeNew();
}  // namespace

TEST(Datatype, OlderVersionIsConverted) {
  void* pv = nullptr;
  ASSERT_EQ(Decode({0, 0, 0, 0, 42, 0, 0, 0}, &pv, &D_NEW), 8);
  EXPECT_EQ(static_cast<STATUS*>(pv)->a, 42u);
  EXPECT_EQ(static_cast<STATUS*>(pv)->b, 99u);
  (void)D_NEW.pfDeallocate(pv, TRUE, &D_NEW);
}

TEST(Datatype, MalformedBodiesAreRefused) {
  struct CASE {
    const char* pcName;
    const G_DATA_TYPE* p;
    std::vector<U8> bytes;
    int nExpected;
  };
  const CASE cases[] = {
      {"empty", &D_STATUS, {}, DATATYPE_ERR_TRUNCATED},
      {"short struct", &D_STATUS, {1, 0, 0, 0, 3, 0, 0, 0, 1, 0}, DATATYPE_ERR_TRUNCATED},
      {"text without end", &D_HOLDS_TEXT, {1, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 'A', 'B'}, DATATYPE_ERR_TRUNCATED},
      {"array count beyond bytes", &D_U32_ARRAY, {0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0}, DATATYPE_ERR_TRUNCATED},
      {"negative array count", &D_U32_ARRAY, {0xFF, 0xFF, 0xFF, 0xFF}, DATATYPE_ERR_TRUNCATED},
      {"truncated array", &D_U32_ARRAY, {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0}, DATATYPE_ERR_TRUNCATED},
      {"buffer size beyond bytes", &DT_BUFFER, {0x00, 0x00, 0x10, 0x00, 1, 2, 3}, DATATYPE_ERR_TRUNCATED},
      {"huge buffer size", &DT_BUFFER, {0xFF, 0xFF, 0xFF, 0xFF}, DATATYPE_ERR_TRUNCATED},
      {"pointer list count", &D_PTR_LIST, {0x00, 0x00, 0x00, 0x40}, DATATYPE_ERR_TRUNCATED},
      {"null entry inside a pointer list", &D_PTR_LIST, {2, 0, 0, 0, 0, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 1, 0, 0, 0},
       DATATYPE_ERR_FORMAT},
      {"mixed cut in pointer", &D_MIXED, {1, 0, 0, 0, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 0xEF},
       DATATYPE_ERR_TRUNCATED},
      {"wide text without end", &DT_WSTRING, {0x41, 0, 0, 0, 0x42, 0}, DATATYPE_ERR_TRUNCATED},
      {"undefined", &DT_DEFAULT, {1, 2, 3, 4}, DATATYPE_ERR_FORMAT},
  };
  for (const CASE& c : cases) {
    // Copy into an exactly sized heap block so a read past the end is caught
    // by the sanitizer builds.
    std::vector<U8> exact(c.bytes);
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(Decode(exact, &pv, c.p), c.nExpected) << c.pcName;
    EXPECT_EQ(pv, nullptr) << c.pcName;
  }
  // The pools are whole again: a failed decode leaves nothing allocated.
  for (int i = 0; i < 3000; ++i) {
    void* pv = nullptr;
    ASSERT_EQ(Decode({1, 0, 0, 0, 0xAA, 2, 0, 0, 0, 1, 2, 1, 0, 0, 0, 5, 0, 0, 0, 0x21, 0x43, 0x65, 0x87, 0xEF}, &pv,
                     &D_MIXED),
              DATATYPE_ERR_TRUNCATED);
  }
}

TEST(Datatype, RecursionOnReceivedInputIsBounded) {
  // A descriptor of a list whose node points at the next node.
  struct NODE {
    U32 u32;
    NODE* pNext;
  };
  static const G_DATA_TYPE* node_list[] = {&DT_UNSIGNED32, nullptr, nullptr};
  static const G_DATA_TYPE dNode = DATATYPE_Struct("D_NODE", sizeof(NODE), node_list);
  static const G_DATA_TYPE* const ptr_list[] = {&dNode, nullptr};
  static const G_DATA_TYPE dPtr = DATATYPE_Descriptor("D_PTR_NODE", G_DF_POINTER_TO_TYPE, sizeof(void*), ptr_list);
  node_list[1] = &dPtr;
  std::vector<U8> deep;
  for (int i = 0; i < 5000; ++i) {
    for (U8 b : {1, 0, 0, 0, 7, 0, 0, 0, 0x21, 0x43, 0x65, 0x87}) deep.push_back(b);
  }
  for (int i = 0; i < 8; ++i) deep.push_back(0);
  void* pv = nullptr;
  EXPECT_EQ(Decode(deep, &pv, &dNode), DATATYPE_ERR_TOO_DEEP);
  EXPECT_EQ(pv, nullptr);
}

TEST(Datatype, UnitConversion) {
  EXPECT_NEAR(DATATYPE_dConvertUnitToUnit(50.0, G_DU_FAHRENHEIT, G_DU_CELSIUS), 10.0, 1e-5);
  EXPECT_NEAR(DATATYPE_dConvertUnitToData(10.0, G_DU_KNOTS, &DT_SPEED), 5.144456, 1e-6);
  EXPECT_NEAR(DATATYPE_dConvertDataToUnit(5.144456, &DT_SPEED, G_DU_KNOTS), 10.0, 1e-5);
  EXPECT_DOUBLE_EQ(DATATYPE_dConvertDataToUnit(1.0, &DT_DISTANCE, G_DU_KNOTS), 0.0);
  EXPECT_NEAR(DATATYPE_dConvertUnitToUnit(1.0, G_DU_FEET, G_DU_METERS), 0.30480000376701355, 1e-15);
  EXPECT_STREQ(gDATATYPE_DataFormatString[G_DF_NULL_TERM_PTR_ARRAY], "NullTermPtrArray");
  EXPECT_STREQ(gDATATYPE_DataUnitString[G_DU_FAHRENHEIT], "DegreesFahrenheit");
  EXPECT_EQ(gDATATYPE_BaseDataUnit[G_DD_TEMPERATURE], G_DU_CELSIUS);
}

TEST(Datatype, CompatibleTypes) {
  EXPECT_TRUE(DATATYPE_bCompatibleTypes(&D_STATUS, &D_NEW));
  EXPECT_FALSE(DATATYPE_bCompatibleTypes(&D_STATUS, &D_HOLDS_TEXT));
  EXPECT_TRUE(DATATYPE_bCompatibleTypes(&DT_DISTANCE, &DT_FLOAT));
  EXPECT_FALSE(DATATYPE_bCompatibleTypes(&DT_UNSIGNED8, &DT_SIGNED8));
  const G_DATA_TYPE o4 = DATATYPE_Opaque("o4", 4), o8 = DATATYPE_Opaque("o8", 8);
  EXPECT_FALSE(DATATYPE_bCompatibleTypes(&o4, &o8));
}
