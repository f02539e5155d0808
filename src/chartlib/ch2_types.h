// Types and status codes of the chart library's data access: the status
// codes of the chart data, navigation and aerial-photo operations, the record
// context every reader walks with, and the map directory, header, zoom, view
// and layer records the chart view keeps per chart and per map. All state
// lives in these caller-owned records; the library keeps none of its own.
// Every byte comes through the chart view's readers (CHARTCONTEXT2).
#pragma once

#include <cstdint>

#include "chart/u_chart_cache.h"
#include "chartlib/gr_types.h"
#include "chartlib/nv_types.h"

typedef U16 UINT16;
typedef S16 SINT16;
typedef S8 SCHAR;
typedef S32 BOOL;
typedef double FLOAT;  // the library's FLOAT is a double
typedef double DOUBLE;

// A value rounded to single precision, as the library's single-precision
// results are. Through a volatile: GCC 12's vectoriser drops the rounding of
// a double cast to float and back when it pairs two such casts.
[[nodiscard]] inline FLOAT CH2_fSingle(double d) {
  volatile float f = static_cast<float>(d);
  return f;
}

// A value truncated to 32 bits, held at the type's limits (0 for not a
// number): what the file holds may be anything.
[[nodiscard]] inline S32 CH2_s32Saturate(double d) {
  if (!(d > -2147483648.0)) return d < 0.0 ? INT32_MIN : 0;
  return d < 2147483647.0 ? static_cast<S32>(d) : INT32_MAX;
}

// v >> s, arithmetic and by at most 31; for s < 0, v << -s (nothing left
// from 32 on): file units to view pixels at a zoom exponent.
[[nodiscard]] inline S64 CH2_s64Shift(S64 v, SINT s) {
  if (s >= 0) return v >> (s > 31 ? 31 : s);
  if (s <= -32) return 0;
  return static_cast<S64>(static_cast<U64>(v) << -s);
}

[[nodiscard]] inline S32 CH2_s32Clamp(S64 v) {
  return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<S32>(v));
}

// An address plus a length the file gives: past 32 bits it stays at
// 0xFFFFFFFF, where every read fails, so a walk never wraps back.
[[nodiscard]] inline U32 CH2_u32Advance(U32 address, U64 length) {
  const U64 end = static_cast<U64>(address) + length;
  return end > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<U32>(end);
}

// ---- status codes (ERRORCODE, nv_types.h): NV_OK is success ----
// Errors of the chart data (below 0x10000000: the work was not done).
constexpr ERRORCODE CH2_ERR_NO_MAP_DIRECTORY = 0x8101u;       // no map-directory record (type 4)
constexpr ERRORCODE CH2_ERR_SEARCH_NOT_VALID = 0x8104u;       // search context not marked valid
constexpr ERRORCODE CH2_ERR_MERCATOR_Y = 0x8105u;             // Mercator y outside +-15,433,198 m
constexpr ERRORCODE CH2_ERR_MERCATOR_X = 0x8106u;             // Mercator x outside +-20,038,300 m
constexpr ERRORCODE CH2_ERR_ZERO_DIVISOR = 0x810Bu;           // ratio over 0, or map without resolution
constexpr ERRORCODE CH2_ERR_FRACTION = 0x810Eu;               // rounding fraction not positive
constexpr ERRORCODE CH2_ERR_NOT_MAP_HEADER = 0x8118u;         // record at a header address is not type 17
constexpr ERRORCODE CH2_ERR_NO_LAYER = 0x8119u;               // layer context holds no layer
constexpr ERRORCODE CH2_ERR_NOT_RELATION = 0x811Au;           // feature is not a relation record
constexpr ERRORCODE CH2_ERR_NO_LANGUAGE_DIRECTORY = 0x811Cu;  // no language-directory record (type 5)
constexpr ERRORCODE CH2_ERR_ATTRIBUTE_CODE = 0x811Du;         // attribute code 0 or unreadable storage
constexpr ERRORCODE CH2_ERR_ATTRIBUTE_BEYOND = 0x811Eu;       // attribute code beyond the encoding table
constexpr ERRORCODE CH2_ERR_ATTRIBUTE_NOT_FOUND = 0x811Fu;    // attribute not among the feature's
constexpr ERRORCODE CH2_ERR_ATTRIBUTE_POSITION = 0x8120u;     // position without a code for the class
constexpr ERRORCODE CH2_ERR_LANGUAGE_INDEX = 0x8126u;         // selected language beyond the list
// Warnings of the chart data (the work was done or a normal end reached).
constexpr ERRORCODE CH2_WARN_ZOOM_ABOVE = 0x10008101u;          // zoom exponent above the map's limit
constexpr ERRORCODE CH2_WARN_OVERZOOM = 0x10008102u;            // zoom exponent below 0
constexpr ERRORCODE CH2_WARN_BUFFER_FULL = 0x10008103u;         // output buffer full; call again
constexpr ERRORCODE CH2_WARN_OUTSIDE_MAP = 0x10008104u;         // point outside the map
constexpr ERRORCODE CH2_WARN_DIRECTORY_FULL = 0x10008105u;      // map directory full
constexpr ERRORCODE CH2_WARN_NOT_PRESENT = 0x1000810Du;         // chart signature missing
constexpr ERRORCODE CH2_WARN_MIN_RANGE = 0x1000810Eu;           // all distances zero; minimum range
constexpr ERRORCODE CH2_WARN_NO_MORE_LAYERS = 0x10008110u;      // no (more) layers
constexpr ERRORCODE CH2_WARN_NO_MORE_FEATURES = 0x10008111u;    // no (more) features or matches
constexpr ERRORCODE CH2_WARN_MORE_BLOCKS = 0x10008112u;         // coordinate block done; more follow
constexpr ERRORCODE CH2_WARN_NO_LANGUAGE = 0x10008113u;         // language not in the chart
constexpr ERRORCODE CH2_WARN_TEXT_NOT_FOUND = 0x10008114u;      // text not found
constexpr ERRORCODE CH2_WARN_TEXT_ID_LOW = 0x10008115u;         // text id below 9
constexpr ERRORCODE CH2_WARN_NO_ATTRIBUTE_DATA = 0x10008116u;   // feature carries no attributes
constexpr ERRORCODE CH2_WARN_ATTRIBUTE_ABSENT = 0x10008117u;    // not defined for the class or absent
constexpr ERRORCODE CH2_WARN_NO_MORE_ATTRIBUTES = 0x10008118u;  // no more attributes
constexpr ERRORCODE CH2_WARN_VALUE_UNKNOWN = 0x10008119u;       // attribute value stored as unknown
constexpr ERRORCODE CH2_WARN_VALUE_NOT_AVAILABLE = 0x1000811Au;  // stored as not available
constexpr ERRORCODE CH2_WARN_NO_PORT_DIRECTORY = 0x10008126u;   // no port-services directory
constexpr ERRORCODE CH2_WARN_PORT_DIRECTORY_END = 0x10008127u;  // port-services directory exhausted
constexpr ERRORCODE CH2_WARN_TEXT_TABLE_FULL = 0x10008128u;     // text resource table full
constexpr ERRORCODE CH2_WARN_NO_POINT_ID = 0x1000812Bu;         // no point feature with the id
// The aerial-photo index.
constexpr ERRORCODE AP_ERR_RECORD = 0x40001u;            // directory missing or unexpected record
constexpr ERRORCODE AP_ERR_CHART_INFO_SHORT = 0x40008u;  // chart-info record under 130 bytes
constexpr ERRORCODE AP_WARN_NOT_PRESENT = 0x10040001u;   // not an aerial-photo file
constexpr ERRORCODE AP_WARN_NO_CHART_INFO = 0x10040005u;  // no chart-info record (type 16)
constexpr ERRORCODE AP_WARN_MORE_PHOTOS = 0x1004000Du;   // ten photos collected; more follow
constexpr ERRORCODE AP_WARN_NO_PHOTO = 0x1004000Eu;      // no photo found

// ---- the record format ----
constexpr U32 CH2_CHART_SIGNATURE = 0x081273ABu;  // 32 bits at offset 4 of a vector chart file
constexpr U32 AP_CHART_SIGNATURE = 0x1103EF70u;   // the same place in an aerial-photo index file
constexpr U32 CH2_SIGNATURE_ADDRESS = 4;
constexpr U32 CH2_CHAIN_END = 0xFFFFFFFFu;  // a link record's next address that ends the chain
constexpr U16 CH2_HEAD_TYPE_MASK = 0x003F;
constexpr U16 CH2_HEAD_WIDTH_MASK = 0x00C0;  // 00: 1-byte length, 01: 2 bytes, 10 and 11: 4 bytes
constexpr U16 CH2_HEAD_VALID = 0x8000;       // clear: a deleted record
constexpr U16 CH2_HEAD_GROUP = 0x4000;       // group flag of feature records

// Record types the library reads.
enum : SINT {
  CH2_REC_LINK = 0,
  CH2_REC_DIRECTORY = 4,
  CH2_REC_LANGUAGE_DIRECTORY = 5,
  CH2_REC_PORT_DIRECTORY = 6,
  CH2_REC_CHART_INFO = 16,
  CH2_REC_MAP_HEADER = 17,
  CH2_REC_LAYER = 18,
  CH2_REC_SPATIAL_GROUP = 19,
  CH2_REC_TEXT_RESOURCE = 48,
};

// A reading context positioned on one record.
typedef struct tag_recordcontext2 {
  CHARTCONTEXT2 sChartContext;
  UINT16 usRecordType;  // the head word as read
  UINT32 ulRecordLength;
  UCHAR ucNoOfBytesForLengthsWithinRecord;  // 1, 2 or 4, also for lengths inside the body
  UINT32 ulRecordAddress;                   // first body byte
  UINT32 ulNextRecordAddress;               // just past the body
} RECORDCONTEXT2;

// ---- map directory and headers ----
// The chart view's description of one opened chart.
typedef struct tag_chartconfig2 {
  SINT iChartId;
  BOOL bDeviceIsRemovable;
  UCHAR ucChartSelectFileType;
} CHARTCONFIG2;

typedef struct tag_limits2 {
  SINT iMaxScale;
  SINT iMaxOvz;  // zoom exponents between absolute pixels and file units
} LIMITS2;

constexpr SINT CH2_ENV_MAX_SCALE = 6;
constexpr SINT CH2_ENV_MAX_OVZ = 14;
constexpr SLONG CH2_PIXELS_PER_UNIT = 16384;  // absolute pixels per file coordinate unit

typedef struct tag_mapheader2 {
  SINT iChartDeviceId;
  SINT iMapId;
  SINT iMaxScale;  // the exponent at which the whole map height fits 512 pixels
  UINT16 usMapCode;
  SINT16 usMapType;
  SLONG slLeftInMercatorMeters;
  SLONG slBottomInMercatorMeters;
  SLONG slRightInMercatorMeters;  // below the left edge for a map across 180 degrees
  SLONG slTopInMercatorMeters;
  UINT16 usMapTitle;
  UINT16 usMapNotes;
  SLONG slResolutionX;  // absolute pixels (file units x 16,384)
  SLONG slResolutionY;
  UINT16 usIntendedUsage;
  UINT16 usUsageLimitations;
  SINT slRangeUpper;
  SINT slRangeLower;
  UINT32 ulAddressOfSpatialDataRecordForMap;
  UINT32 ulAddrOfTheFirstMapLayerRec;
  FLOAT fMaxField;  // metres across the map's width, at exponent iMaxScale
  FLOAT fMinField;  // the same at exponent 0
  LIMITS2 sEnvLim;
} MAPHEADER2;

typedef struct tag_mapdirectory2 {
  SINT iNumOfMaps;
  SINT iMaxMaps;
  MAPHEADER2* sMapHeader;  // iMaxMaps headers, owned by the caller
} MAPDIRECTORY2;

// ---- zoom, view and chart view ----
typedef struct tag_mapzoom2 {
  SINT iScaling;  // one view pixel covers 2^iScaling absolute pixels
  SLONG slMsize;
  SLONG slGCSizeX;  // drawing area in absolute pixels
  SLONG slGCSizeY;
  FLOAT fMmPixX;  // Mercator metres per absolute pixel
  FLOAT fMmPixY;
  FLOAT fEle;  // 2^iScaling
  FLOAT fCve;  // left edge, degrees of longitude
  FLOAT fCvf;  // degrees of longitude per absolute pixel
  FLOAT fCvd;  // right edge, degrees of longitude
} MAPZOOM2;

typedef struct tag_mapview2 {
  POINT sPointScreenOrg;  // absolute pixel of the drawing area's lower-left corner
  POINT sPointLeftBottom;
  POINT sPointRightTop;
  POINT sPointMiddle;
  POINT sLeftBottomInMM;  // the corners in Mercator metres
  POINT sRightTopInMM;
  FLOAT fRange;  // nautical miles
  POSITION sGridMiddle;  // minutes of arc, on the grid
  FLOAT fGridStep;       // minutes of arc
  FLOAT fGridKlat;
} MAPVIEW2;

typedef struct tag_chartview2 {
  SINT iZoomLevel;  // compared with the features' zoom ranges
  SINT iScaling;    // zoom exponent less iMaxOvz
  UINT32 ulViewOrigX;  // in file units
  UINT32 ulViewOrigY;
  UINT32 ulViewSizeX;
  UINT32 ulViewSizeY;
} CHARTVIEW2;

typedef struct tag_videomemorysize2 {
  SINT iWidth;
  SINT iHeight;
} VIDEOMEMORYSIZE2;

// ---- layers ----
typedef struct tag_attributespresent2 {
  UINT32 ulAttributeBitMask1;  // bit 31: attribute position 0
  UINT32 ulAttributeBitMask2;  // bit 0: attribute position 63
} ATTRIBUTESPRESENT2;

constexpr SINT CH2_OBJECT_TYPES = 256;

typedef struct tag_maplayer2 {
  UCHAR ucLayerCode;
  UINT16 usLayerDescription;
  SLONG slLimitLower;  // tenths of the layer's unit
  SLONG slLimitUpper;
  DOUBLE dLimitLower;
  DOUBLE dLimitUpper;
  UINT32 ulAddressOfFirstFeatureRecord;
  UINT32 ulAddressOfSpatialDataRecordOrCategoryOfAnnotation;
  ATTRIBUTESPRESENT2 sAttributesPresentMask[CH2_OBJECT_TYPES];  // by S-57 object type
} MAPLAYER2;

typedef enum tag_processstate2 : UINT16 {
  LAYERSTATE_NONESPECIFIED2 = 0,
  LAYERSTATE_LAYERSPECIFIED2 = 1,
  LAYERSTATE_RETRIVED_FEATURE2 = 2,
  LAYERSTATE_ENDOF_RECORD2 = 3,
  LAYERSTATE_ENDOF_LAYER2 = 4,
  LAYERSTATE_BUFFER_FULL2 = 5,
  LAYERSTATE_BUFFER_RETURNED2 = 6,
} PROCESSSTATE2;

// Units of depth-like layers.
constexpr UCHAR CH2_UNIT_NONE = 0;
constexpr UCHAR CH2_UNIT_METRES = 2;
constexpr UCHAR CH2_UNIT_FEET = 3;
constexpr UCHAR CH2_UNIT_FATHOMS = 4;

typedef struct tag_layercontext2 {
  UCHAR ucUnitOfMeasure;
  UINT16 iLayerNumber;  // not kept by the library
  UINT16 iCurrentDepthLayerNumber;  // consecutive depth-area layers in this walk
  MAPLAYER2 sLayerInformation;
  UINT32 ulAddressOfNextFeature;
  PROCESSSTATE2 usCurrentState;
} LAYERCONTEXT2;

// ---- the map context ----
constexpr SINT CH2_DEPTH_VALUES = 4;

typedef struct tag_mapcontext2 {
  RECORDCONTEXT2 sRecordContext;  // first: a map context is a record context
  MAPHEADER2 sMapHeader;
  MAPZOOM2 sMapZoom;
  MAPVIEW2 sMapView;
  CHARTVIEW2 sChartView;
  UINT16 usNumberOfLayers;
  UINT16 usCurrentLayerNumber;
  UINT32 ulAddrOfTheNextMapLayerRec;
  UINT32 ulLayerOnOffFlags[8];  // bit code % 32 of word code / 32
  SINT slDepthValuesList[CH2_DEPTH_VALUES];  // newest first
  VIDEOMEMORYSIZE2 sVideoSize;
} MAPCONTEXT2;

// ---- features ----
enum : SINT {
  CH2_REC_AREA = 24,             // single area
  CH2_REC_AREA_GROUP_ZOOMS = 25,  // area group, own zoom per member
  CH2_REC_AREA_GROUP = 26,       // area group, one zoom
  CH2_REC_LINE = 32,
  CH2_REC_LINE_GROUP_ZOOMS = 33,
  CH2_REC_LINE_GROUP = 34,
  CH2_REC_POINT = 40,
  CH2_REC_POINT_GROUP_TYPES = 41,  // own object type per member
  CH2_REC_POINT_GROUP = 42,
  CH2_REC_SOUNDING = 44,
  CH2_REC_SOUNDING_GROUP = 45,  // shared attributes
  CH2_REC_RELATION = 54,
};

// Reading types the library hands the readers.
constexpr SINT CH2_READ_DIRECTORY = 0;  // directories, headers, texts
constexpr SINT CH2_READ_LAYER = 2;
constexpr SINT CH2_READ_FEATURE = 3;  // feature records and attributes
constexpr SINT CH2_READ_COORDS = 4;

typedef struct tag_featureinfo2 {
  SCHAR cMinZoomLevel;  // chart zoom levels 0..15 the feature is shown at
  SCHAR cMaxZoomLevel;
  UCHAR ucS57Type;
  SLONG lLatitudeCoordinates;  // a point's Mercator y and x
  SLONG lLongitudeCoordinates;
  SLONG lxViewCoordinates;  // the point in view pixels
  SLONG lyViewCoordinates;
  FLOAT fValue;  // a sounding's depth or height in the layer's unit
  BOOL bGroupFlag;
} FEATUREINFO2;

typedef struct tag_featurecontext2 {
  FEATUREINFO2 sFeatureRecordInfo;
  UINT16 usRecordTypeOfFeature;
  UINT32 ulVectorOrRelationDataAddress;  // pointer lists, just past a point's attributes, or relation data
  UINT16 usLengthOfRelationData;
  BOOL bIsFeatureRecord;  // FALSE while the current group record has members left
  BOOL bCheckWithinView;  // a point group's members are still tested against the view
  UINT16 usLengthOfAttributeData;
  UINT32 ulAddressOfStartOfAttributes;
  UINT32 ulAddressOfNextAttribute;  // the attribute iterator
  SLONG slCurrentAttributePosition;
  ATTRIBUTESPRESENT2 sAttributesPresentMask;
  UCHAR ucUnitOfMeasure;
  SLONG slLowerLeftLonInMercatorMeters;  // origin of a point group
  SLONG slLowerLeftLatInMercatorMeters;
  // The current record's box: metres for point groups and full-form spatial
  // groups, view pixels for lines, areas and compact spatial groups.
  SINT iLowerLeftLonInPixels;
  SINT iLowerLeftLatInPixels;
  SINT iUpperRightLonInPixels;
  SINT iUpperRightLatInPixels;
} FEATURECONTEXT2;

constexpr SINT CH2_RELATIONS = 128;

typedef struct tag_relationitem2 {
  UCHAR ucKind;
  UINT32 ulAddress;
} RELATIONITEM2;

typedef struct tag_relationlist2 {
  RELATIONITEM2 sEntry[CH2_RELATIONS];
  SINT iCount;
  UINT32 ulResumeAddress;
} RELATIONLIST2;

// ---- coordinate vectors ----
constexpr SINT CH2_VECTOR_VALUES = 128;  // 64 points, x and y

typedef struct tag_vectorcontext2 {
  SINT iAbsoluteX;  // the current point in view pixels
  SINT iAbsoluteY;
  SINT iRemdX;  // its part below one view pixel, in file units
  SINT iRemdY;
  UINT32 uiCurrentMemoryLocation;  // where a full buffer stopped in the block
  UINT32 ulAddressOfNextCOORDS;    // the next pointer of the list
  UINT32 ulNumberOfPointerInTheCOORDS;
  UINT32 ulCOORDSPointerCounter;  // blocks finished
  UINT32 ulCurrentAddressOfSpatialData;
  BOOL bIsHiddenLine;
} VECTORCONTEXT2;

typedef struct tag_mapdata2 {
  SINT iCount;  // values: twice the points
  SINT iBuf[CH2_VECTOR_VALUES];
} MAPDATA2;

// ---- attributes ----
constexpr SINT CH2_ZOOM_LEVELS = 16;
constexpr SINT CH2_ATTRIBUTE_TEXT = 256;

// Display control of one zoom level.
typedef struct tag_attributedspcnt2 {
  UCHAR ucDirectionAlignmentAndJustification;
  SINT iSymbolSizeAndRotation;
  SCHAR cOffsetX;
  SCHAR cOffsetY;
} ATTRIBUTEDSPCNT2;

// ucAttributeType: which member of the value holds it.
enum : UCHAR {
  CH2_ATTR_NONE = 0,
  CH2_ATTR_ENUM = 1,      // ucEnum
  CH2_ATTR_LIST = 2,      // sList
  CH2_ATTR_RESOURCE = 3,  // ulResourceId
  CH2_ATTR_FLOAT = 4,     // fFloat
  CH2_ATTR_SIGNED = 5,    // slSignedInteger
  CH2_ATTR_UNSIGNED = 6,  // ulUnsignedInteger
  CH2_ATTR_STRING = 7,    // sString
  CH2_ATTR_TEXT_ID = 8,   // ulResourceId, a text id of the chart's texts
  CH2_ATTR_DISPLAY = 9,   // sDisplayControl
};

// One attribute value.
typedef struct tag_attributeinfo2 {
  UINT16 usAttributeCode;
  UCHAR ucAttributeType;
  union {
    SLONG slSignedInteger;
    UINT32 ulUnsignedInteger;
    FLOAT fFloat;
    UINT32 ulResourceId;
    UCHAR ucEnum;
    struct {
      SINT iNoOfCharsInString;
      char cString[CH2_ATTRIBUTE_TEXT];  // not zero-terminated
    } sString;
    struct {
      SINT iNoInList;
      UCHAR ucAttributeListValue[CH2_ATTRIBUTE_TEXT];
    } sList;
    struct {
      SINT iNoInDisplayControl;
      ATTRIBUTEDSPCNT2 sForZoomLevel[CH2_ZOOM_LEVELS];
    } sDisplayControl;
  } uAttributeValue;
  UCHAR ucUnitOfMeasure;
} ATTRIBUTEINFO2;

// ---- text resources, languages and the port-services directory ----
constexpr SINT CH2_LANGUAGES = 10;
constexpr SINT CH2_TEXT_RANGES = 5000;

typedef struct tag_languagedirectoryitem2 {
  UCHAR cLanguage[2];          // two letters
  UCHAR ucUnicodeIndicator;    // 1: texts of 16-bit units
  UINT32 ulAddressOfTheResourceTable;  // the language's first text-resource record
} LANGUAGEDIRECTORYITEM2;

typedef struct tag_languagedirectory2 {
  SINT iNumOfLanguages;
  LANGUAGEDIRECTORYITEM2 sLanglist[CH2_LANGUAGES];
} LANGUAGEDIRECTORY2;

// The index of the selected language's text records, in file order.
typedef struct tag_resourcetable2 {
  SINT iNumOfEntries;
  UINT32 ulAddressOfFirstRecordOutsideTable;  // the first record not indexed: the closing link when all are
  UINT32 ulStartAddress[CH2_TEXT_RANGES];  // each record's first entry
  UINT16 usMinId[CH2_TEXT_RANGES];
  UINT16 usMaxId[CH2_TEXT_RANGES];
} RESOURCETABLE2;

typedef struct tag_resourcecontext2 {
  SINT iChartDeviceId;  // set by the caller
  UINT16 usCurrentlySelectedLanguage;
  LANGUAGEDIRECTORY2 sLanguageDirectory;
  RESOURCETABLE2 sTextResourceTable;
} RESOURCECONTEXT2;

// A walk over the port-services directory.
typedef struct tag_bluepagescontext2 {
  SINT iChartId;
  UINT32 ulBeginAddress;
  UINT32 ulEndAddress;
  UINT32 ulNextAddress;
} BLUEPAGESCONTEXT2;
