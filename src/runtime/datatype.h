// Data-type descriptors and the serialiser of message bodies between units.
// A body is described by a constant tree of G_DATA_TYPE; callers always go
// through the routines of the descriptor at hand, so any node may carry its
// own routines (G_DF_CUSTOM). Encoded forms are little-endian, no padding,
// each structure preceded by its 32-bit version. In memory the walker finds
// structure members by the layout rule (round each offset up to the member's
// structure alignment), which matches the compiler's layout on this machine.
#pragma once

#include "l_types.h"

typedef struct __tag_G_DATA_TYPE G_DATA_TYPE;

enum G_DATA_FORMAT : int {
  G_DF_UNDEFINED = 0,
  G_DF_UNSIGNED64 = 1,
  G_DF_SIGNED64 = 2,
  G_DF_DOUBLE = 3,
  G_DF_UNSIGNED32 = 4,
  G_DF_SIGNED32 = 5,
  G_DF_ENUM = 6,
  G_DF_FLOAT = 7,
  G_DF_VOID_POINTER = 8,
  G_DF_BOOLEAN = 9,
  G_DF_UNSIGNED16 = 10,
  G_DF_SIGNED16 = 11,
  G_DF_UNSIGNED8 = 12,
  G_DF_SIGNED8 = 13,
  G_DF_STRING = 14,
  G_DF_WSTRING = 15,
  G_DF_BUFFER = 16,
  G_DF_OPAQUE = 17,
  G_DF_EXCLUDED = 18,
  G_DF_FIXED_ARRAY = 19,
  G_DF_DYNAMIC_ARRAY = 20,
  G_DF_NULL_TERM_PTR_ARRAY = 21,
  G_DF_POINTER_TO_TYPE = 22,
  G_DF_STRUCT = 23,
  G_DF_CUSTOM = 24,
  G_DATA_FORMAT_COUNT = 25
};

enum G_DATA_DIMENSION : int {
  G_DD_SCALAR = 0,
  G_DD_DISTANCE_DEPTH_ALTITUDE,
  G_DD_SPEED,
  G_DD_TIME,
  G_DD_PRESSURE,
  G_DD_VOLUME,
  G_DD_POTENTIAL,
  G_DD_CURRENT,
  G_DD_TEMPERATURE,
  G_DD_HEADING,
  G_DD_RATEOFTURN,
  G_DD_LATITUDE,
  G_DD_LONGITUDE,
  G_DATA_DIMENSION_COUNT
};

enum G_DATA_UNIT : int {
  G_DU_NONE = 0,
  G_DU_METERS,
  G_DU_STAT_MILES,
  G_DU_NAUT_MILES,
  G_DU_KM,
  G_DU_INCH,
  G_DU_FEET,
  G_DU_FATHOMS,
  G_DU_MPS,
  G_DU_KNOTS,
  G_DU_MPH,
  G_DU_KPH,
  G_DU_SECONDS,
  G_DU_MINUTES,
  G_DU_HOURS,
  G_DU_DAYS,
  G_DU_HECTOPASCALS,
  G_DU_MILLIBAR,
  G_DU_INCHESHG,
  G_DU_MMHG,
  G_DU_M3,
  G_DU_LITERS,
  G_DU_USGALLONS,
  G_DU_UKGALLONS,
  G_DU_VOLTS,
  G_DU_AMPERES,
  G_DU_MILLIAMPERES,
  G_DU_CELSIUS,
  G_DU_FAHRENHEIT,
  G_DU_DEG_TRUE,
  G_DU_DEG_PER_MINUTE,
  G_DU_DEG_LATITUDE,
  G_DU_DEG_LONGITUDE,
  G_DATA_UNIT_COUNT
};

enum ALIGN_TYPE : int { ALIGN_MEMORY = 0, ALIGN_STRUCT = 1 };

// Error results of the routines.
constexpr int DATATYPE_ERR_LENGTH = -1;       // bytes written differ from the computed length
constexpr int DATATYPE_ERR_VERSION = -2;      // structure version unknown
constexpr int DATATYPE_ERR_NO_MEMORY = -3;    // no memory (or a size beyond the largest block)
constexpr int DATATYPE_ERR_FORMAT = -4;       // format not handled
constexpr int DATATYPE_ERR_XML_WRITE = -6;
constexpr int DATATYPE_ERR_XML_READ = -7;
constexpr int DATATYPE_ERR_ALIGNMENT = -8;    // address not aligned, or member alignment unknown
constexpr int DATATYPE_ERR_NO_ROOM = -10;     // caller's buffer smaller than the encoded length
constexpr int DATATYPE_ERR_TRUNCATED = -11;   // received bytes end before the value does
constexpr int DATATYPE_ERR_TOO_DEEP = -12;    // nesting of received values beyond the limit

struct GXML_WRITER;
struct GXML_READER;

typedef int (*DATA_SERIALIZE_FP)(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                                 const G_DATA_TYPE* pDataType);
typedef int (*DATA_DESERIALIZE_FP)(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                   const G_DATA_TYPE* pDataType);
typedef int (*DATA_LENGTH_FP)(void* pvStruct, const G_DATA_TYPE* pDataType);
typedef int (*DATA_DEALLOCATE_FP)(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);
typedef int (*DATA_ALIGNMENT_FP)(ALIGN_TYPE eAlignType, const G_DATA_TYPE* pDataType);
typedef int (*DATA_VERSION_CONVERT_FP)(void* pvNew, void* pvOld, const G_DATA_TYPE* pNewType,
                                       const G_DATA_TYPE* pOldType);
typedef int (*DATA_XML_WRITE_FP)(void* pvStruct, GXML_WRITER* pWriter, const char* pcName,
                                 const G_DATA_TYPE* pDataType);
typedef int (*DATA_XML_READ_FP)(void** ppvStruct, GXML_READER* pReader, const G_DATA_TYPE* pDataType);

struct __tag_G_DATA_TYPE {
  const char* pTypeId;
  G_DATA_FORMAT eDataFormat;
  G_DATA_UNIT eDataUnit;
  int nVersion;
  const G_DATA_TYPE* pPreviousVersionType;
  DATA_VERSION_CONVERT_FP pfVersionConvert;
  int nSizeofType;
  int nAlignment;
  DATA_SERIALIZE_FP pfSerialize;
  DATA_DESERIALIZE_FP pfDeserialize;
  DATA_LENGTH_FP pfLength;
  DATA_DEALLOCATE_FP pfDeallocate;
  DATA_ALIGNMENT_FP pfAlignment;
  DATA_XML_WRITE_FP pfXmlWrite;
  DATA_XML_READ_FP pfXmlRead;
  const char** pcXmlNames;
  const G_DATA_TYPE* const* DataTypes;
};

// Values in memory of the buffer and array formats.
struct C_BUFFER {
  int nSize;
  void* pData;
};
struct DYNAMIC_ARRAY {
  int nMembers;
  void* pData;
};

// Marker word in front of a non-null pointer target.
constexpr U32 DATATYPE_POINTER_MARKER = 0x87654321u;

struct DATA_UNIT_CONVERSION_INFO {
  double dConversionRatio;
  double dConversionOffset;
};

int DATATYPE_nStandardSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                                 const G_DATA_TYPE* pDataType);
// Decoding checks the bytes remaining before every read and bounds counts and
// sizes by them; on failure a value this call allocated is released and the
// slot set to null. A value decoded in place into the caller's memory is left
// with every member either decoded or zero, so its release is safe.
int DATATYPE_nStandardDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                   const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardSerializedLength(void* pvStruct, const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardAlignment(ALIGN_TYPE eAlignType, const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardXmlWriter(void* pvStruct, GXML_WRITER* pWriter, const char* pcName,
                                const G_DATA_TYPE* pDataType);
int DATATYPE_nStandardXmlReader(void** ppvStruct, GXML_READER* pReader, const G_DATA_TYPE* pDataType);

[[nodiscard]] double DATATYPE_dConvertDataToUnit(double dValue, const G_DATA_TYPE* pDataTypeFrom, G_DATA_UNIT eUnitTo);
[[nodiscard]] double DATATYPE_dConvertUnitToData(double dValue, G_DATA_UNIT eUnitFrom, const G_DATA_TYPE* pDataTypeTo);
[[nodiscard]] double DATATYPE_dConvertUnitToUnit(double dValue, G_DATA_UNIT eUnitFrom, G_DATA_UNIT eUnitTo);
// Internal to the module; visible for its tests.
[[nodiscard]] BOOLEAN DATATYPE_bCompatibleTypes(const G_DATA_TYPE* pA, const G_DATA_TYPE* pB);

extern const char* const gDATATYPE_DataFormatString[G_DATA_FORMAT_COUNT];
extern const char* const gDATATYPE_DataDimensionString[G_DATA_DIMENSION_COUNT];
extern const char* const gDATATYPE_DataUnitString[G_DATA_UNIT_COUNT];
extern const G_DATA_UNIT gDATATYPE_BaseDataUnit[G_DATA_DIMENSION_COUNT];

// Builders of descriptors with the standard routines, for the modules that
// define the bodies of their messages.
constexpr G_DATA_TYPE DATATYPE_Descriptor(const char* pcId, G_DATA_FORMAT eFormat, int nSize,
                                          const G_DATA_TYPE* const* pChildren = nullptr, int nVersion = 0,
                                          G_DATA_UNIT eUnit = G_DU_NONE, int nAlignment = 0) {
  return G_DATA_TYPE{pcId,
                     eFormat,
                     eUnit,
                     nVersion,
                     nullptr,
                     nullptr,
                     nSize,
                     nAlignment,
                     DATATYPE_nStandardSerializer,
                     DATATYPE_nStandardDeserializer,
                     DATATYPE_nStandardSerializedLength,
                     DATATYPE_nStandardDeallocator,
                     DATATYPE_nStandardAlignment,
                     DATATYPE_nStandardXmlWriter,
                     DATATYPE_nStandardXmlReader,
                     nullptr,
                     pChildren};
}
// A structure of version 1 with the members in declaration order.
constexpr G_DATA_TYPE DATATYPE_Struct(const char* pcId, int nSize, const G_DATA_TYPE* const* pMembers) {
  return DATATYPE_Descriptor(pcId, G_DF_STRUCT, nSize, pMembers, 1);
}
constexpr G_DATA_TYPE DATATYPE_Opaque(const char* pcId, int nSize) {
  return DATATYPE_Descriptor(pcId, G_DF_OPAQUE, nSize, nullptr, 0, G_DU_NONE, 4);
}
constexpr G_DATA_TYPE DATATYPE_Excluded(const char* pcId, int nSize) {
  return DATATYPE_Descriptor(pcId, G_DF_EXCLUDED, nSize, nullptr, 0, G_DU_NONE, 4);
}

// Standard leaf descriptors.
extern const G_DATA_TYPE DT_DEFAULT, DT_UNSIGNED64, DT_UNSIGNED32, DT_UNSIGNED16, DT_UNSIGNED8, DT_SIGNED64,
    DT_SIGNED32, DT_SIGNED16, DT_SIGNED8, DT_DOUBLE, DT_FLOAT, DT_POINTER, DT_BOOLEAN, DT_STRING, DT_WSTRING, DT_BUFFER;
extern const G_DATA_TYPE DT_PTR_TO_UNSIGNED64, DT_PTR_TO_UNSIGNED32, DT_PTR_TO_UNSIGNED16, DT_PTR_TO_UNSIGNED8,
    DT_PTR_TO_SIGNED64, DT_PTR_TO_SIGNED32, DT_PTR_TO_SIGNED16, DT_PTR_TO_SIGNED8, DT_PTR_TO_DOUBLE, DT_PTR_TO_FLOAT,
    DT_PTR_TO_POINTER, DT_PTR_TO_BOOLEAN, DT_PTR_TO_STRING, DT_PTR_TO_WSTRING, DT_PTR_TO_BUFFER;
// Unit-bearing descriptors.
extern const G_DATA_TYPE DT_DISTANCE, DT_DEPTH, DT_ALTITUDE, DT_SPEED, DT_TIME, DT_DATETIME, DT_PRESSURE, DT_VOLUME,
    DT_POTENTIAL, DT_CURRENT, DT_TEMPERATURE, DT_HEADING, DT_MAGVAR, DT_RATEOFTURN, DT_LATITUDE, DT_LONGITUDE;
